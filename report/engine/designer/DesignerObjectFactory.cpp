#include "report/engine/designer/DesignerObjectFactory.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxComponent.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/template/StoredProperty.h"

namespace jx::engine {

std::unique_ptr<TfrxComponent> createDesignerObject(const QMetaObject& cls) {
    // Templates, and with them undo and the clipboard, hold only registered
    // classes: anything else would vanish at the next save.
    const ClassRegistry& registry = ClassRegistry::instance();
    if (!cls.inherits(&TfrxComponent::staticMetaObject) || registry.find(QLatin1String(cls.className())) != &cls)
        throw jx::Exception(QStringLiteral("%1 不是已注册的报表对象类").arg(QLatin1String(cls.className())));
    return registry.create(QLatin1String(cls.className()));
}

std::unique_ptr<TfrxComponent> cloneDesignerObject(const TfrxComponent& object) {
    std::unique_ptr<TfrxComponent> copy = createDesignerObject(*object.metaObject());
    // The copy has no report yet, so its name meets no other.
    for (const StoredProperty& p : storedProperties(*object.metaObject())) p.write(*copy, p.read(object));
    for (TfrxComponent* child : object.Objects()) {
        std::unique_ptr<TfrxComponent> childCopy = cloneDesignerObject(*child);
        childCopy->SetParent(copy.get());
        childCopy.release(); // owned by its parent
    }
    return copy;
}

QSizeF defaultViewSize(const QMetaObject& viewClass) {
    if (viewClass.inherits(&TfrxCustomMemoView::staticMetaObject)) return {25, 5};
    if (viewClass.inherits(&TfrxLineView::staticMetaObject)) return {25, 0};
    return {20, 20};
}

} // namespace jx::engine
