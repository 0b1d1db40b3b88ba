// STUB: replaced by the collection's implementation.
#include "report/engine/designer/TfrxObjectCollection.h"

#include <QMetaObject>

namespace jx::engine {
TfrxObjectCollection::TfrxObjectCollection() = default;
TfrxObjectCollection& TfrxObjectCollection::instance() {
    static TfrxObjectCollection collection;
    return collection;
}
void TfrxObjectCollection::RegisterObject1(const QMetaObject& classRef, const QString& buttonHint,
                                           const QString& categoryName, int flags, int imageIndex) {
    FItems.push_back({&classRef, buttonHint, categoryName, flags, imageIndex});
}
void TfrxObjectCollection::Unregister(const QMetaObject& classRef) {
    std::erase_if(FItems, [&](const TfrxObjectItem& i) { return i.ClassRef == &classRef; });
}
bool TfrxObjectCollection::Contains(const QMetaObject& classRef) const {
    for (const auto& i : FItems) if (i.ClassRef == &classRef) return true;
    return false;
}
} // namespace jx::engine
