#pragma once
// Report object classes by name: templates name the class of each object,
// and the registry makes a new one. The engine's own classes are there from
// the start; other libraries add theirs (registerClass<TJxQuery>()).
#include "report/engine/TfrxComponent.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace jx::engine {

class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<TfrxComponent>()>;

    // The process's registry.
    static ClassRegistry& instance();

    // Registers (or registers again, replacing) a class under its class name.
    void registerClass(const QMetaObject& meta, Factory factory);
    template <typename T>
    void registerClass() {
        static_assert(std::is_base_of_v<TfrxComponent, T>);
        registerClass(T::staticMetaObject, [] { return std::unique_ptr<TfrxComponent>(std::make_unique<T>()); });
    }
    void unregisterClass(const QString& className);

    // The class of that name (exact), or null.
    const QMetaObject* find(const QString& className) const;
    bool contains(const QString& className) const { return find(className) != nullptr; }
    // A new object of the class, without owner; throws jx::Exception for a
    // class that is not registered.
    std::unique_ptr<TfrxComponent> create(const QString& className) const;
    // Registered class names, sorted.
    QStringList classNames() const;

    // The enumerations of a Qt namespace (or class) become script constants
    // beside those of the report classes (see findEnumConstant).
    void registerConstants(const QMetaObject& enumerations);
    const QList<const QMetaObject*>& constantSets() const { return FConstants; }

private:
    ClassRegistry();
    struct Entry {
        const QMetaObject* meta;
        Factory factory;
    };
    QHash<QString, Entry> FClasses;
    QList<const QMetaObject*> FConstants;
};

// Named constants of the report classes ("fkNumeric", "haRight", "pbPrint")
// and of the registered constant sets ("mrOk"), as scripts see them; false
// for an unknown name (ASCII case ignored).
bool findEnumConstant(const QString& name, int& value);

} // namespace jx::engine
