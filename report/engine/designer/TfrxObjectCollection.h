#pragma once
// The objects the designer offers on its object tool bar: the engine's own
// views, bands and data sets, and what other libraries register
// (RegisterObject1), in registration order. The engine's memo, picture, line
// and shape come first; registering a class again replaces its entry.
#include <QString>
#include <vector>

class QMetaObject;

namespace jx::engine {

struct TfrxObjectItem {
    const QMetaObject* ClassRef = nullptr;
    QString ButtonHint;      // empty: the class's description
    QString CategoryName;
    int Flags = 0;
    int ButtonImageIndex = -1;  // index into the designer's object images
};

class TfrxObjectCollection {
public:
    static TfrxObjectCollection& instance();

    void RegisterObject1(const QMetaObject& classRef, const QString& buttonHint = QString(),
                         const QString& categoryName = QString(), int flags = 0, int imageIndex = -1);
    void Unregister(const QMetaObject& classRef);
    const std::vector<TfrxObjectItem>& Items() const { return FItems; }
    bool Contains(const QMetaObject& classRef) const;
    // Goes up with every change, so tool bars know when to rebuild.
    int Version() const { return FVersion; }

private:
    TfrxObjectCollection();
    std::vector<TfrxObjectItem> FItems;
    int FVersion = 0;
};

} // namespace jx::engine
