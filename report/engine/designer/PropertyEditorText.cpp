#include "report/engine/designer/PropertyEditorText.h"

#include "report/engine/data/AsciiCase.h"

#include <QColor>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>

namespace jx::engine {

namespace {

// The chain of Qt properties a dotted name walks ("Font.Name": the object's
// Font, then the gadget's Name); empty when a segment is missing.
QVector<QMetaProperty> propertyChain(const QObject& object, QStringView name) {
    QVector<QMetaProperty> chain;
    const QMetaObject* meta = object.metaObject();
    for (const QStringView segment : name.split(u'.')) {
        if (!meta) return {};
        bool found = false;
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (jx::data::sameTextAscii(QString::fromLatin1(p.name()), segment)) {
                chain.push_back(p);
                meta = (p.metaType().flags() & QMetaType::IsGadget) ? p.metaType().metaObject() : nullptr;
                found = true;
                break;
            }
        }
        if (!found) return {};
    }
    return chain;
}

} // namespace

std::optional<StoredProperty> PropertyEditorStoredProperty(const QObject& object, QStringView name) {
    const auto properties = storedProperties(*object.metaObject());
    if (const StoredProperty* p = findStoredProperty(properties, name)) return *p;
    return std::nullopt;
}

QString PropertyEditorTypeName(const QObject& object, QStringView name) {
    const auto chain = propertyChain(object, name);
    return chain.isEmpty() ? QString() : QString::fromLatin1(chain.back().typeName());
}

QString PropertyEditorCanonicalName(const QObject& object, QStringView name) {
    const auto chain = propertyChain(object, name);
    if (chain.isEmpty() || !chain.front().isStored() || !chain.front().isWritable()) return {};
    QStringList parts;
    for (const QMetaProperty& p : chain) parts << QString::fromLatin1(p.name());
    return parts.join(QLatin1Char('.'));
}

bool PropertyEditorHasValue(const StoredProperty& p, const QObject& object, const QVariant& value) {
    const QVariant current = p.read(object);
    switch (p.kind) {
    case PropertyKind::Enum:
    case PropertyKind::Flags: return p.enumValue(current) == p.enumValue(value);
    case PropertyKind::Color: return current.value<QColor>() == value.value<QColor>();
    case PropertyKind::Float: return current.toDouble() == value.toDouble();
    case PropertyKind::Integer: return current.toLongLong() == value.toLongLong();
    default: return current == value;
    }
}

} // namespace jx::engine
