#include "tools/webserver/SampleCatalog.h"

#include "platform/core/Exception.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace jx::tools {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception(QString::fromStdString("cannot read " + path.string()));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string member(const nlohmann::json& entry, const char* name) {
    const auto found = entry.find(name);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::vector<SampleFiles> ReadSampleCatalog(const std::filesystem::path& catalog) {
    const nlohmann::json list = nlohmann::json::parse(readFile(catalog), nullptr, false);
    if (!list.is_array()) throw Exception(QString::fromStdString(catalog.string() + " does not hold a JSON array"));
    const std::filesystem::path folder = catalog.parent_path();
    std::vector<SampleFiles> samples;
    for (const nlohmann::json& entry : list) {
        SampleFiles sample{member(entry, "rptid"), member(entry, "rptname"), {}, {}};
        const std::string templateFile = member(entry, "template");
        if (sample.rptid.empty() || templateFile.empty())
            throw Exception(QString::fromStdString(catalog.string() + ": every sample needs \"rptid\" and \"template\""));
        sample.templateXml = readFile(folder / templateFile);
        if (const std::string dataFile = member(entry, "data"); !dataFile.empty()) sample.data = readFile(folder / dataFile);
        samples.push_back(std::move(sample));
    }
    return samples;
}

} // namespace jx::tools
