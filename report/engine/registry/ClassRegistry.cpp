#include "report/engine/registry/ClassRegistry.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxTypes.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/registry/EngineClasses.h"

#include <QMetaEnum>
#include <algorithm>

namespace jx::engine {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::ClassRegistry() { registerEngineClasses(*this); }

void ClassRegistry::registerClass(const QMetaObject& meta, Factory factory) {
    FClasses.insert(QString::fromLatin1(meta.className()), {&meta, std::move(factory)});
}

void ClassRegistry::unregisterClass(const QString& className) { FClasses.remove(className); }

const QMetaObject* ClassRegistry::find(const QString& className) const {
    const auto it = FClasses.constFind(className);
    return it == FClasses.constEnd() ? nullptr : it->meta;
}

std::unique_ptr<TfrxComponent> ClassRegistry::create(const QString& className) const {
    const auto it = FClasses.constFind(className);
    if (it == FClasses.constEnd()) throw jx::Exception(QStringLiteral("未知的报表对象类 %1").arg(className));
    return it->factory();
}

void ClassRegistry::registerConstants(const QMetaObject& enumerations) {
    if (!FConstants.contains(&enumerations)) FConstants.push_back(&enumerations);
}

QStringList ClassRegistry::classNames() const {
    QStringList names = FClasses.keys();
    std::sort(names.begin(), names.end());
    return names;
}

bool findEnumConstant(const QString& name, int& value) {
    QList<const QMetaObject*> sets{&frx::staticMetaObject};
    sets += ClassRegistry::instance().constantSets();
    for (const QMetaObject* meta : sets) {
        for (int i = 0; i < meta->enumeratorCount(); ++i) {
            const QMetaEnum e = meta->enumerator(i);
            for (int k = 0; k < e.keyCount(); ++k) {
                if (jx::data::sameTextAscii(QString::fromLatin1(e.key(k)), name)) {
                    value = e.value(k);
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace jx::engine
