// The print request handler's reading of a frame: masking for the logs (as
// JSON and as loose text), the reader with its nesting cap, the two required
// members, the command folding.
#include "tests/fuzz/FuzzTarget.h"

#include "platform/log/LogText.h"
#include "service/requests/RequestMasking.h"
#include "service/requests/RequestParams.h"
#include "service/requests/UnparsedMasking.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    using namespace jx::service;
    (void)MaskRequestLogText(text);
    (void)MaskUnparsedText(text);
    (void)MaskQueryValues(text);
    (void)jx::log::CapLogText(text, 16);
    try {
        const RequestJson json = ParsePrintRequest(text);
        (void)FoldAsciiLower(ReadRequiredParam(json, QStringLiteral("rptid")));
        (void)FoldAsciiLower(ReadRequiredParam(json, QStringLiteral("command")));
    } catch (const std::exception&) {
        // Refused requests are the point; only crashes and hangs count.
    }
    return 0;
}
