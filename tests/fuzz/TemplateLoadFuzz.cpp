// The template loader: the engine's template read from any bytes.
#include "tests/fuzz/FuzzTarget.h"

#include "report/engine/TfrxReport.h"

#include <QBuffer>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jx::fuzz::PrepareProcess();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TfrxReport report(nullptr);
    try {
        report.LoadFromStream(stream);
    } catch (const std::exception&) {
    }
    return 0;
}
