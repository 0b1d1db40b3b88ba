// The template text reader (Base64 of gzip) with a small unpacking cap, and
// the writer's text read back.
#include "tests/fuzz/FuzzTarget.h"

#include "report/TemplateText.h"

#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)jx::TemplateText::decode(bytes, 1 << 20);
    } catch (const std::exception&) {
    }
    // Whatever is packed unpacks to itself.
    if (jx::TemplateText::decode(jx::TemplateText::encode(bytes)) != bytes) std::abort();
    return 0;
}
