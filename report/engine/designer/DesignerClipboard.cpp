#include "report/engine/designer/DesignerClipboard.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxView.h"
#include "report/engine/designer/DesignerObjectFactory.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"

#include <QBuffer>

#include <algorithm>

namespace jx::engine {

namespace {

struct Holders {
    TfrxDataPage* dataPage = nullptr;
    TfrxReportPage* bandPage = nullptr;
    TfrxBand* viewBand = nullptr;
    TfrxDialogPage* controlPage = nullptr;  // absent from older fragments
};

template <typename T>
T* adopt(std::unique_ptr<T> object, TfrxComponent& parent) {
    object->SetParent(&parent);
    return object.release(); // owned by its parent
}

// What the file held beyond what the engine uses (attributes and objects
// only the Windows engine reads) goes along with a copy. The copy is an
// object of its own: nothing of it belongs to a parent template, and its
// font is written as it looks now, wherever it goes.
void keepAlong(const TfrxComponent& from, TfrxComponent& to) {
    to.Kept = from.Kept;
    to.Kept.inherited = false;
    to.Kept.parentValues.clear();
    to.Kept.derivedValues.clear();
    for (auto& e : to.Kept.elements) e.fromParent = false;
    const QList<TfrxComponent*> fromChildren = from.Objects();
    const QList<TfrxComponent*> toChildren = to.Objects();
    for (qsizetype i = 0; i < std::min(fromChildren.size(), toChildren.size()); ++i)
        keepAlong(*fromChildren[i], *toChildren[i]);
}

Holders holdersOf(const TfrxReport& report) {
    Holders h;
    h.dataPage = report.DataPage();
    QList<TfrxReportPage*> pages;
    for (TfrxPage* p : report.Pages())
        if (auto* rp = qobject_cast<TfrxReportPage*>(p)) pages.push_back(rp);
    if (pages.size() != 2 || !h.dataPage) throw jx::Exception(QStringLiteral("剪贴板中没有报表对象"));
    h.bandPage = pages[0];
    const QList<TfrxComponent*> holderBands = pages[1]->Objects();
    if (holderBands.size() != 1 || !(h.viewBand = qobject_cast<TfrxBand*>(holderBands[0])))
        throw jx::Exception(QStringLiteral("剪贴板中没有报表对象"));
    for (TfrxPage* p : report.Pages())
        if (auto* dialog = qobject_cast<TfrxDialogPage*>(p)) h.controlPage = dialog;
    return h;
}

} // namespace

QByteArray writeObjectsFragment(const QList<TfrxComponent*>& objects) {
    TfrxReport holder(nullptr);
    Holders h;
    h.dataPage = adopt(std::make_unique<TfrxDataPage>(), holder);
    h.bandPage = adopt(std::make_unique<TfrxReportPage>(), holder);
    auto* viewPage = adopt(std::make_unique<TfrxReportPage>(), holder);
    h.viewBand = adopt(std::make_unique<TfrxChild>(), *viewPage);
    h.controlPage = adopt(std::make_unique<TfrxDialogPage>(), holder);
    for (const TfrxComponent* object : objects) {
        TfrxComponent* target = nullptr;
        if (qobject_cast<const TfrxBand*>(object)) target = h.bandPage;
        else if (qobject_cast<const TfrxView*>(object)) target = h.viewBand;
        else if (qobject_cast<const TfrxDataSet*>(object)) target = h.dataPage;
        else if (qobject_cast<const TfrxDialogControl*>(object)) target = h.controlPage;
        if (!target) continue;
        TfrxComponent* copy = adopt(cloneDesignerObject(*object), *target);
        keepAlong(*object, *copy);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    holder.SaveToStream(buffer);
    return buffer.data();
}

DesignerFragment readObjectsFragment(const QByteArray& bytes) {
    DesignerFragment fragment;
    fragment.holder = std::make_unique<TfrxReport>(nullptr);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    fragment.holder->LoadFromStream(buffer);
    const Holders h = holdersOf(*fragment.holder);
    fragment.dataSets = h.dataPage->Objects();
    fragment.bands = h.bandPage->Objects();
    fragment.views = h.viewBand->Objects();
    if (h.controlPage) fragment.controls = h.controlPage->Objects();
    return fragment;
}

} // namespace jx::engine
