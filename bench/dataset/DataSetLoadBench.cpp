// Data-set XML into memory tables, against the floor of reading it at all:
// expat parsing the same UTF-16 text, fed the same way, with empty callbacks.
// Prints the time ratio (goal: at most 2.5) and the peak memory of a load
// against the size of the text (goal: at most 3).
#include "bench/dataset/PeakMemory.h"
#include "bench/dataset/SampleDataSetXml.h"
#include "report/dataset/TQVXMLDataSet.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "report/engine/data/TFDMemTable.h"

#include <QSysInfo>

#include <expat.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 11;
constexpr qsizetype kSliceChars = 32 * 1024;  // as the reader feeds expat

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noCharacters(void*, const XML_Char*, int) {}

void expatOnly(const QString& text) {
    const char* encoding = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
    XML_Parser parser = XML_ParserCreateNS(encoding, '|');
    XML_SetElementHandler(parser, noStart, noEnd);
    XML_SetCharacterDataHandler(parser, noCharacters);
    XML_Status status = XML_STATUS_OK;
    for (qsizetype at = 0; at < text.size() && status == XML_STATUS_OK; at += kSliceChars) {
        const qsizetype slice = std::min(kSliceChars, text.size() - at);
        status = XML_Parse(parser, reinterpret_cast<const char*>(text.constData() + at), int(slice * 2),
                           at + slice == text.size());
    }
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK) throw std::runtime_error("the sample text does not parse");
}

std::unique_ptr<TQVXMLDataSets> load(const QString& text) {
    auto sets = std::make_unique<TQVXMLDataSets>();
    sets->setXML(text);
    if (sets->GetItem(0).DataSet()->RecordCount() != kRecords) throw std::runtime_error("records missing");
    return sets;
}

// CPU time of this thread: other work on a busy machine does not count
// against either side.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Run>
double seconds(Run&& run) {
    const double start = cpuSeconds();
    run();
    return cpuSeconds() - start;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

int main() {
    const QString text = jx::bench::sampleDataSetXml(kRecords);
    const double utf16Bytes = double(text.size()) * 2;
    const double utf8Bytes = double(text.toUtf8().size());
    std::printf("text: %d records of 10 fields, %.1f MB as UTF-16 (as handed to the reader), %.1f MB as UTF-8\n",
                kRecords, utf16Bytes / 1e6, utf8Bytes / 1e6);

    // Memory first, in a heap that no earlier load has left free blocks in.
    jx::bench::trimHeap();
    const std::int64_t before = jx::bench::residentBytes();
    const bool reset = jx::bench::resetPeakResident();
    std::int64_t peak = 0;
    std::int64_t kept = 0;
    {
        auto sets = load(text);
        peak = jx::bench::peakResidentBytes() - before;
        kept = jx::bench::residentBytes() - before;
    }
    std::printf("memory: peak %.1f MB above the resident size before the load (%s), %.1f MB still held by the tables\n",
                double(peak) / 1e6, reset ? "peak reset before the load" : "peak of the whole run", double(kept) / 1e6);
    std::printf("  peak / UTF-16 text = %.2f, peak / UTF-8 text = %.2f (goal: at most 3)\n", double(peak) / utf16Bytes,
                double(peak) / utf8Bytes);

    std::vector<double> expat;
    std::vector<double> tables;
    for (int round = 0; round < kRounds; ++round) {
        expat.push_back(seconds([&] { expatOnly(text); }));
        std::unique_ptr<TQVXMLDataSets> sets;
        tables.push_back(seconds([&] { sets = load(text); }));
    }
    std::printf("time (thread CPU, %d rounds each, alternating): expat with empty callbacks %.1f ms best, %.1f ms median;"
                " load into tables %.1f ms best, %.1f ms median\n",
                kRounds, least(expat) * 1e3, median(expat) * 1e3, least(tables) * 1e3, median(tables) * 1e3);
    std::printf("  load / expat = %.2f best to best, %.2f median to median (goal: at most 2.5)\n",
                least(tables) / least(expat), median(tables) / median(expat));
    return 0;
}
