#pragma once
// The sample templates of an examples folder (webserver/samples.json): for
// each its id, name, template XML and the data set its print request carries.
#include <filesystem>
#include <string>
#include <vector>

namespace jx::tools {

struct SampleFiles {
    std::string rptid;
    std::string rptname;
    std::string templateXml;  // the engine's template XML, as read
    std::string data;         // data-set XML; empty when the sample names none
};

// Reads the catalog; file names in it are relative to its folder. Throws
// jx::Exception naming the file that cannot be read or the entry that is
// incomplete.
std::vector<SampleFiles> ReadSampleCatalog(const std::filesystem::path& catalog);

} // namespace jx::tools
