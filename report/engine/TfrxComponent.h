#pragma once
// Base of every object a report holds: pages, bands, views and data sets.
// Objects are owned through the QObject parent chain (report -> pages ->
// bands -> views); their order among their siblings is their order in the
// template. Within one report no two objects share a name (ASCII case
// ignored).
#include "report/engine/template/TemplateKeep.h"

#include <QList>
#include <QObject>
#include <QString>

class TfrxReport;
class TfrxPage;

class TfrxComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
public:
    explicit TfrxComponent(QObject* owner = nullptr);
    ~TfrxComponent() override;

    QString Name() const { return objectName(); }
    // Throws jx::Exception for a name that is no valid component name or that
    // another object of the same report bears.
    virtual void SetName(const QString& name);

    // The enclosing report object, or null at the top.
    TfrxComponent* Parent() const;
    // Moves the object under `parent` (appended, or at `index`); throws when
    // the parent cannot hold this kind of object. Null detaches it; the
    // caller then owns it.
    void SetParent(TfrxComponent* parent, int index = -1);
    // Whether objects of that class may be placed directly inside this one.
    virtual bool CanContain(const QMetaObject& childClass) const;
    // Whether a stored property ("Fill.StartColor") belongs in the template
    // with the object's present settings.
    virtual bool StoresProperty(QStringView name) const {
        Q_UNUSED(name);
        return true;
    }

    // The report this object belongs to (itself for a report), or null.
    TfrxReport* Report() const;
    // The page this object lies on, or null.
    TfrxPage* Page() const;

    // Direct child objects in order, and every object below this one in
    // template order (depth first, parents before their children).
    QList<TfrxComponent*> Objects() const;
    QList<TfrxComponent*> AllObjects() const;
    template <typename T>
    QList<T*> AllObjectsOf() const {
        QList<T*> result;
        for (TfrxComponent* c : AllObjects())
            if (auto* t = qobject_cast<T*>(c)) result.push_back(t);
        return result;
    }
    // The object below this one with that name (ASCII case ignored), or null.
    TfrxComponent* FindObject(const QString& name) const;

    // Position among the parent's child objects.
    int Index() const;

    // Gives the object the first free name of the form <base><n>, where the
    // base is the class name without "Tfrx" and "View" ("Memo1", "MasterData2").
    void CreateUniqueName();
    static QString BaseName(const QMetaObject& meta);

    // What the template file held for this object that the engine does not
    // use; the template writer puts it back as it was.
    jx::engine::TemplateKeep Kept;
};
