// Template text codec against its floor: zlib raw deflate (same parameters) plus
// Qt's Base64, measured in the same run. Prints pack and unpack throughput ratios.
#include "bench/template/SampleTemplate.h"
#include "report/TemplateText.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Data {
    QByteArray xml = jx::bench::sampleTemplate(1 << 20);
    QByteArray text = jx::TemplateText::encode(xml);
    QByteArray flatBase64; // the baseline's own packed form
};

QByteArray rawDeflate(const QByteArray& in) {
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, in.size())), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.truncate(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return out;
}

// The baseline knows the unpacked size up front, which only favours it.
QByteArray rawInflate(const QByteArray& in, qsizetype size) {
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) throw std::runtime_error("inflateInit2");
    QByteArray out(size, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    if (inflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("inflate");
    inflateEnd(&s);
    return out;
}

Data& data() {
    static Data d = [] {
        Data x;
        x.flatBase64 = rawDeflate(x.xml).toBase64();
        if (jx::TemplateText::decode(x.text) != x.xml) throw std::runtime_error("codec round trip");
        return x;
    }();
    return d;
}

void Pack(benchmark::State& state) {
    const QByteArray& xml = data().xml;
    for (auto _ : state) benchmark::DoNotOptimize(jx::TemplateText::encode(xml));
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void PackBaseline(benchmark::State& state) {
    const QByteArray& xml = data().xml;
    for (auto _ : state) benchmark::DoNotOptimize(rawDeflate(xml).toBase64());
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void Unpack(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) benchmark::DoNotOptimize(jx::TemplateText::decode(d.text));
    state.SetBytesProcessed(state.iterations() * d.xml.size());
}

void UnpackBaseline(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) benchmark::DoNotOptimize(rawInflate(QByteArray::fromBase64(d.flatBase64), d.xml.size()));
    state.SetBytesProcessed(state.iterations() * d.xml.size());
}

constexpr int kRepetitions = 7;
BENCHMARK(Pack)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(PackBaseline)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(Unpack)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(UnpackBaseline)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// Keeps the median time of each benchmark for the ratios printed at the end.
class MedianRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    // Interleave the runs so that load from elsewhere on the machine hits codec and
    // baseline alike; flags given on the command line still win.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    const Data& d = data();
    std::printf("template: %lld bytes of XML, text %lld characters\n", static_cast<long long>(d.xml.size()),
                static_cast<long long>(d.text.size()));

    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    // Throughput ratio = baseline time / codec time; the goal is at least 0.8.
    auto ratio = [&](const char* codec, const char* baseline) {
        const auto c = recorder.medians.find(codec), b = recorder.medians.find(baseline);
        return c == recorder.medians.end() || b == recorder.medians.end() || c->second <= 0 ? -1.0
                                                                                               : b->second / c->second;
    };
    const double pack = ratio("Pack", "PackBaseline");
    const double unpack = ratio("Unpack", "UnpackBaseline");
    std::printf("\npack ratio (codec / deflate+Base64 throughput):   %.3f %s\n", pack, pack >= 0.8 ? "ok" : "BELOW 0.8");
    std::printf("unpack ratio (codec / Base64+inflate throughput): %.3f %s\n", unpack,
                unpack >= 0.8 ? "ok" : "BELOW 0.8");
    return 0;
}
