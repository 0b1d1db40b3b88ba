#include "report/engine/TfrxComponent.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxPage.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/data/ComponentName.h"

TfrxComponent::TfrxComponent(QObject* owner) : QObject(owner) {}
TfrxComponent::~TfrxComponent() = default;

void TfrxComponent::SetName(const QString& name) {
    if (name == objectName()) return;
    jx::data::checkComponentName(name);
    if (!name.isEmpty()) {
        if (TfrxReport* report = Report()) {
            // The report's own name belongs to its owner's names, not to these.
            TfrxComponent* other = report->FindObject(name);
            if (other && other != this)
                throw jx::Exception(QStringLiteral("报表中已有名为 %1 的对象").arg(name));
        }
    }
    setObjectName(name);
}

TfrxComponent* TfrxComponent::Parent() const { return qobject_cast<TfrxComponent*>(parent()); }

bool TfrxComponent::CanContain(const QMetaObject&) const { return false; }

void TfrxComponent::SetParent(TfrxComponent* newParent, int index) {
    if (newParent) {
        if (!newParent->CanContain(*metaObject()))
            throw jx::Exception(QStringLiteral("%1 不能放在 %2 中")
                                    .arg(QLatin1String(metaObject()->className()),
                                         QLatin1String(newParent->metaObject()->className())));
        for (const QObject* p = newParent; p; p = p->parent())
            if (p == this) throw jx::Exception(QStringLiteral("对象不能放在它自己的子对象中"));
    }
    setParent(nullptr);
    if (!newParent) return;
    // QObject keeps children in insertion order: to insert, the later
    // siblings step out and come back behind this one.
    QList<TfrxComponent*> later;
    if (index >= 0) {
        const QList<TfrxComponent*> siblings = newParent->Objects();
        later = siblings.mid(index);
    }
    for (TfrxComponent* c : later) c->setParent(nullptr);
    setParent(newParent);
    for (TfrxComponent* c : later) c->setParent(newParent);
}

TfrxReport* TfrxComponent::Report() const {
    for (QObject* p = const_cast<TfrxComponent*>(this); p; p = p->parent())
        if (auto* report = qobject_cast<TfrxReport*>(p)) return report;
    return nullptr;
}

TfrxPage* TfrxComponent::Page() const {
    for (QObject* p = const_cast<TfrxComponent*>(this); p; p = p->parent())
        if (auto* page = qobject_cast<TfrxPage*>(p)) return page;
    return nullptr;
}

QList<TfrxComponent*> TfrxComponent::Objects() const {
    QList<TfrxComponent*> result;
    for (QObject* child : children())
        if (auto* c = qobject_cast<TfrxComponent*>(child)) result.push_back(c);
    return result;
}

namespace {
void collect(const TfrxComponent& parent, QList<TfrxComponent*>& out) {
    for (TfrxComponent* c : parent.Objects()) {
        out.push_back(c);
        collect(*c, out);
    }
}
} // namespace

QList<TfrxComponent*> TfrxComponent::AllObjects() const {
    QList<TfrxComponent*> result;
    collect(*this, result);
    return result;
}

TfrxComponent* TfrxComponent::FindObject(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    for (TfrxComponent* c : AllObjects())
        if (jx::data::sameTextAscii(c->Name(), name)) return c;
    return nullptr;
}

int TfrxComponent::Index() const {
    TfrxComponent* p = Parent();
    return p ? int(p->Objects().indexOf(const_cast<TfrxComponent*>(this))) : -1;
}

QString TfrxComponent::BaseName(const QMetaObject& meta) {
    QString name = QLatin1String(meta.className());
    if (name.startsWith(QLatin1String("Tfrx"))) name.remove(0, 4);
    else if (name.startsWith(QLatin1Char('T'))) name.remove(0, 1);
    if (name.endsWith(QLatin1String("View")) && name.size() > 4) name.chop(4);
    return name;
}

void TfrxComponent::CreateUniqueName() {
    const QString base = BaseName(*metaObject());
    TfrxReport* report = Report();
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        TfrxComponent* other = report ? report->FindObject(candidate) : nullptr;
        if (!other || other == this) {
            setObjectName(candidate);
            return;
        }
    }
}
