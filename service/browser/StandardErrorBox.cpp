#include "service/browser/StandardErrorBox.h"

#include "platform/desktop/MessageBox.h"
#include "service/setup/ProgramLocation.h"

namespace jx::service {

void ShowStandardErrorBox(const QString& message) {
    desktop::showMessageBox(message, DefaultApplicationTitle(RunningExecutablePath()), desktop::Icon::Error);
}

} // namespace jx::service
