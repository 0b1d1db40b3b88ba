// The data-set XML reader: any text as the XML of a data-set collection.
#include "tests/fuzz/FuzzTarget.h"

#include "report/dataset/TQVXMLDataSets.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jx::fuzz::PrepareProcess();
    TQVXMLDataSets dataSets;
    try {
        dataSets.setXML(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const std::exception&) {
    }
    return 0;
}
