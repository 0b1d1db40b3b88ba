#pragma once
// The reflective path to the properties that templates store: the Qt
// properties of report objects that are readable, writable and STORED, with
// value-type properties (fonts, frames, display formats) opened up into
// their members ("Font.Name", "DisplayFormat.Kind"). Template files, the
// designer's object inspector and tests all read and write through it.
#include <QMetaEnum>
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <QVector>

class QObject;

namespace jx::engine {

enum class PropertyKind { String, StringList, Integer, Float, Boolean, Enum, Flags, Color, Binary };

struct StoredProperty {
    QString name;                 // "Left", "Font.Name"
    PropertyKind kind = PropertyKind::String;
    QMetaType type;               // type of the value itself
    QMetaEnum enumerator;         // Enum and Flags: the keys
    QVector<QMetaProperty> path;  // the object's property, then members of value types

    QVariant read(const QObject& object) const;
    // Throws jx::Exception when the value does not fit the property.
    void write(QObject& object, const QVariant& value) const;

    // The value as the designer and scripts show it (the template file has
    // spellings and units of its own: FileProperty): strings as they are, numbers in C
    // form (doubles in their shortest exact form), booleans "True"/"False",
    // enumerations by key ("fkNumeric", "ftLeft|ftTop"), colours "#rrggbb"
    // ("#aarrggbb" when not opaque, "clNone" for none), binary data as
    // Base64, string lists as lines joined by "\n".
    QString text(const QObject& object) const;
    // Reads such a text; throws jx::Exception naming the property for a text
    // that is no value of it.
    void setText(QObject& object, const QString& text) const;
    // The value such a text stands for, without writing it; throws like
    // setText.
    QVariant parseText(const QString& text) const;

    // Enumeration values for a value of that kind (int of the enum or flags).
    int enumValue(const QVariant& value) const;
    QVariant enumVariant(int value) const;
};

// The stored properties of a class, base classes first, each class's in
// declaration order (so Name comes first). QObject's objectName is left out:
// Name stands for it.
QVector<StoredProperty> storedProperties(const QMetaObject& meta);

// The stored property of that name (ASCII case ignored), or null.
const StoredProperty* findStoredProperty(const QVector<StoredProperty>& properties, QStringView name);

} // namespace jx::engine
