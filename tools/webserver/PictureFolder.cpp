#include "tools/webserver/PictureFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

namespace jx::tools {

PictureFolder::PictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> PictureFolder::resolve(const std::string& name) const {
    if (folder_.empty() || name.empty() || name.front() == '/') return std::nullopt;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return std::nullopt;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto slash = std::min(name.find('/', start), name.size());
        const std::string segment = name.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        start = slash + 1;
    }
    // Symbolic links inside the folder must not lead out of it either.
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(folder_, ec);
    if (ec) return std::nullopt;
    const auto file = std::filesystem::weakly_canonical(root / name, ec);
    if (ec) return std::nullopt;
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || fileAt == file.end()) return std::nullopt;
    return file;
}

PictureFolder::Lookup PictureFolder::find(const std::string& name) const {
    const auto file = resolve(name);
    if (!file) return {Outcome::Refused, {}, {}};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) return {Outcome::Missing, {}, {}};
    std::ifstream in(*file, std::ios::binary);
    if (!in) return {Outcome::Missing, {}, {}};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {Outcome::Found, std::move(bytes), contentTypeFor(*file)};
}

std::string PictureFolder::contentTypeFor(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".png", "image/png"},   {".jpg", "image/jpeg"},    {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
        {".bmp", "image/bmp"},   {".webp", "image/webp"},   {".svg", "image/svg+xml"}, {".ico", "image/x-icon"},
        {".tif", "image/tiff"},  {".tiff", "image/tiff"},   {".emf", "image/emf"},   {".wmf", "image/wmf"},
    };
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

} // namespace jx::tools
