#pragma once
// The bridge between an attribute of the template file and a stored
// property of our objects: which property an attribute sets ("Memo.Text"
// and "Text" the memo's text, "Font.Height" the font size, "ScriptText.Text"
// the script, "Picture.PropData" the picture), its unit, and the value in
// the file's spelling (booleans "True"/"False", enumerations by key, sets
// and colours as numbers, binary data as hexadecimal, line lists with
// CR LF, decimals with "." or ",").
#include "report/engine/template/FormatUnits.h"
#include "report/engine/template/StoredProperty.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace jx::engine {

enum class FileSpelling { Plain, Lines, FontHeight, PictureStream, Hex };

struct FileProperty {
    QString fileName;           // the attribute as the file names it
    const StoredProperty* property = nullptr;
    FileUnit unit = FileUnit::AsIs;
    FileSpelling spelling = FileSpelling::Plain;

    // The value a file text stands for; nullopt when it is none.
    std::optional<QVariant> parse(const QString& text) const;
    // The file text of the property's value on that object.
    QString text(const QObject& object) const;
};

// The stored properties of a class with their file names, in the order
// they are written.
class FileProperties {
public:
    explicit FileProperties(const QMetaObject& meta);

    const QVector<FileProperty>& all() const { return FItems; }
    // The property an attribute of the file sets (also under the older
    // names: "Memo.Text", "Memo.UTF8W", "Font.Size"), or nullopt.
    std::optional<FileProperty> find(const QString& attribute) const;

    // The file properties of a class, made once per class.
    static const FileProperties& of(const QMetaObject& meta);

private:
    const QMetaObject* FMeta;
    QVector<StoredProperty> FStored;
    QVector<FileProperty> FItems;
};

// Attributes the engine does not use but knows as parts of the format:
// kept without a warning.
bool isKnownFileAttribute(const QString& attribute);

} // namespace jx::engine
