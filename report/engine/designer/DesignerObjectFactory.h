#pragma once
// New report objects for the designer, of the classes the class registry
// knows (the engine's and those other libraries register).
#include <QSizeF>
#include <memory>

class QMetaObject;
class TfrxComponent;

namespace jx::engine {

// A new object of the class without owner; throws jx::Exception for a class
// the registry does not know.
std::unique_ptr<TfrxComponent> createDesignerObject(const QMetaObject& cls);

// A copy of the object and everything below it (stored properties, names
// included), without owner.
std::unique_ptr<TfrxComponent> cloneDesignerObject(const TfrxComponent& object);

// Size in mm of a new view of that class drawn without dragging.
QSizeF defaultViewSize(const QMetaObject& viewClass);

} // namespace jx::engine
