#include "service/browser/LauncherArguments.h"

#include "platform/core/Exception.h"
#include "service/setup/TextConversion.h"

namespace jx::service {

namespace {
constexpr int kLauncherArgumentCount = 4;
const TRect kUnknownBar{0, 0, 300, 500};
} // namespace

LauncherArguments ParseLauncherArguments(const QStringList& arguments) {
    LauncherArguments result;
    if (arguments.size() < kLauncherArgumentCount) return result;
    result.launcherBar = true;
    try {
        result.bar.Left = StrToInt(arguments[0]);
        result.bar.Top = StrToInt(arguments[1]);
        result.bar.Right = StrToInt(arguments[2]);
        result.bar.Bottom = StrToInt(arguments[3]);
    } catch (const Exception&) {
        result.bar = kUnknownBar;
        return result;
    }
    result.placed = true;
    result.url = arguments.value(kLauncherArgumentCount);
    return result;
}

} // namespace jx::service
