#pragma once
// Registry key paths: names separated by backslashes, matched without regard
// to letter case (Unicode case folding, so "Σίσυφος" and "σΊΣΥΦΟΣ" are one name).
#include <QString>
#include <QStringList>
#include <optional>

namespace jx::registry {

class KeyPath {
public:
    KeyPath() = default;  // the hive's root

    // Parses `text` relative to `base`; a leading backslash starts at the
    // root instead. One trailing backslash is allowed; an empty name between
    // two backslashes makes the path invalid.
    static std::optional<KeyPath> resolve(const KeyPath& base, const QString& text);

    bool isRoot() const { return names_.isEmpty(); }
    const QStringList& names() const { return names_; }
    // Names as given, joined by backslashes (no leading backslash).
    QString text() const { return names_.join(QLatin1Char('\\')); }
    // The folded form that identifies the key in a hive file.
    QString folded() const { return fold(text()); }
    KeyPath parent() const;

    static QString fold(const QString& name) { return name.toCaseFolded(); }

private:
    QStringList names_;
};

} // namespace jx::registry
