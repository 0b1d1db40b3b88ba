#pragma once
// Pictures served by name from one folder. A name may lead into subfolders
// ("img/2019/a.jpg") but never out of the folder.
#include <filesystem>
#include <optional>
#include <string>

namespace jx::tools {

class PictureFolder {
public:
    explicit PictureFolder(std::filesystem::path folder);

    enum class Outcome { Found, Missing, Refused };
    struct Lookup {
        Outcome outcome = Outcome::Missing;
        std::string bytes;
        std::string contentType;
    };
    // name: the decoded picture name.
    Lookup find(const std::string& name) const;

    // Content type by file extension (case ignored); application/octet-stream when unknown.
    static std::string contentTypeFor(const std::filesystem::path& file);

private:
    // The file the name stands for, or nothing when the name could leave the folder.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;

    std::filesystem::path folder_;
};

} // namespace jx::tools
