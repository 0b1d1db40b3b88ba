#pragma once
// Lookups and value texts shared by the property editors and the object
// inspector: the stored property behind an inspector row, the type name a
// property editor registers for, and whether an object already holds a value.
#include "report/engine/template/StoredProperty.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

class QObject;

namespace jx::engine {

// The stored property of the object with that name (ASCII case ignored).
std::optional<StoredProperty> PropertyEditorStoredProperty(const QObject& object, QStringView name);

// The Qt type name of a stored property ("QStringList", "double",
// "frx::TfrxHAlign") or of a value-type group ("Font" -> "TfrxFont"); empty
// when the object has no such property.
QString PropertyEditorTypeName(const QObject& object, QStringView name);

// The property's name as declared ("font.name" -> "Font.Name"); empty when
// the object has no such stored property or group.
QString PropertyEditorCanonicalName(const QObject& object, QStringView name);

// Whether the object already holds that value.
bool PropertyEditorHasValue(const StoredProperty& property, const QObject& object, const QVariant& value);

} // namespace jx::engine
