#pragma once
// Configuration files in the INI format. Every call reads or rewrites the file
// itself: nothing is cached, so several readers and writers always agree.
#include <QString>

namespace jx {

class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // Section and key names match without regard to case; surrounding blanks
    // of names and values are not part of them.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Sets the value, adding the key or the section when missing; every other
    // line, comment and the order stay as they are. Throws jx::Exception when
    // the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

} // namespace jx
