#include "report/engine/designer/DesignerDocument.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxView.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/designer/DesignerBandClasses.h"
#include "report/engine/designer/DesignerBandLayout.h"
#include "report/engine/designer/DesignerClipboard.h"
#include "report/engine/designer/DesignerObjectFactory.h"
#include "report/engine/designer/DesignerSnapshotStep.h"
#include "report/engine/designer/DialogControlEdits.h"
#include "report/engine/designer/WorkspaceGeometry.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/template/StoredProperty.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace jx::engine {

const char* const DesignerDocument::kObjectsMimeType = "application/x-jx-report-objects";

namespace {

// New memos take the designer component's default font.
TfrxFont newObjectFont() {
    const TfrxDesigner* designer = TfrxDesigner::global();
    return designer ? designer->DefaultFont : TfrxDesigner().DefaultFont;
}

int firstReportPageIndex(const QList<TfrxPage*>& pages) {
    for (int i = 0; i < pages.size(); ++i)
        if (qobject_cast<TfrxReportPage*>(pages[i])) return i;
    return pages.isEmpty() ? -1 : 0;
}

// Takes ownership away from a unique_ptr once the object has a parent.
template <typename T>
T* place(std::unique_ptr<TfrxComponent> object, TfrxComponent& parent, int index = -1) {
    auto* typed = qobject_cast<T*>(object.get());
    if (!typed) throw jx::Exception(QStringLiteral("%1 不能放在这里").arg(QLatin1String(object->metaObject()->className())));
    object->SetParent(&parent, index);
    object.release(); // owned by its parent
    return typed;
}

// Page-level bands appear once per page: the engine uses only the first.
bool onePerPage(const QMetaObject& cls) {
    for (const QMetaObject* m : {&TfrxReportTitle::staticMetaObject, &TfrxReportSummary::staticMetaObject,
                                 &TfrxPageHeader::staticMetaObject, &TfrxPageFooter::staticMetaObject,
                                 &TfrxColumnHeader::staticMetaObject, &TfrxColumnFooter::staticMetaObject})
        if (cls.inherits(m)) return true;
    return false;
}

// The first of base1, base2 ... that no object of the report has.
QString freePageName(const TfrxReport& report, const QString& base) {
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!report.FindObject(name)) return name;
    }
}

void growBandFor(TfrxView& view) {
    if (auto* band = qobject_cast<TfrxBand*>(view.Parent()); band && view.Top() + view.Height() > band->Height())
        band->SetHeight(view.Top() + view.Height());
}

// Fresh names for objects brought into the report (pasted), and Child
// links between them renamed along.
void renameFresh(const QList<TfrxComponent*>& roots) {
    QList<TfrxComponent*> all;
    for (TfrxComponent* r : roots) {
        all.push_back(r);
        all.append(r->AllObjects());
    }
    QHash<QString, QString> renamed;
    QHash<TfrxComponent*, QString> oldNames;
    for (TfrxComponent* c : all) {
        oldNames.insert(c, c->Name());
        c->setObjectName(QString());
    }
    for (TfrxComponent* c : all) {
        if (auto* control = qobject_cast<TfrxDialogControl*>(c)) nameDialogControl(*control);
        else c->CreateUniqueName();
        renamed.insert(oldNames.value(c).toUpper(), c->Name());
        if (auto* dataSet = qobject_cast<TfrxDataSet*>(c);
            dataSet && (dataSet->UserName().isEmpty() || dataSet->UserName() == oldNames.value(c)))
            dataSet->setUserName(dataSet->Name());
    }
    for (TfrxComponent* c : all)
        if (auto* band = qobject_cast<TfrxBand*>(c); band && renamed.contains(band->Child.toUpper()))
            band->Child = renamed.value(band->Child.toUpper());
}

} // namespace

DesignerDocument::DesignerDocument(TfrxReport& report, QObject* parent)
    : QObject(parent), FReport(&report), FUndo(std::make_unique<QUndoStack>()) {
    FCurrentPage = firstReportPageIndex(Pages());
    connect(FUndo.get(), &QUndoStack::indexChanged, this, [this] { SyncModifiedToStack(); });
}

DesignerDocument::~DesignerDocument() {
    // The stack clears itself as it goes; the report keeps its Modified flag.
    FUndo->disconnect(this);
}

TfrxReport& DesignerDocument::Report() const { return *FReport; }

// --- pages -------------------------------------------------------------------

QList<TfrxPage*> DesignerDocument::Pages() const {
    QList<TfrxPage*> pages = FReport->Pages();
    std::stable_partition(pages.begin(), pages.end(), [](TfrxPage* p) { return qobject_cast<TfrxDataPage*>(p); });
    return pages;
}

TfrxPage* DesignerDocument::CurrentPage() const {
    const auto pages = Pages();
    return FCurrentPage >= 0 && FCurrentPage < pages.size() ? pages[FCurrentPage] : nullptr;
}

void DesignerDocument::SetCurrentPageIndex(int index) {
    const int count = int(Pages().size());
    index = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (index == FCurrentPage) return;
    FCurrentPage = index;
    // What is selected on the other page is out of sight.
    TfrxPage* page = CurrentPage();
    QList<TfrxComponent*> kept;
    for (TfrxComponent* c : Selection())
        if (c->Page() == page) kept.push_back(c);
    if (kept.size() != Selection().size()) Select(kept);
    emit currentPageChanged(index);
}

TfrxReportPage* DesignerDocument::TargetReportPage() const {
    if (auto* page = qobject_cast<TfrxReportPage*>(CurrentPage())) return page;
    const auto pages = Pages();
    const int first = firstReportPageIndex(pages);
    return first >= 0 ? qobject_cast<TfrxReportPage*>(pages[first]) : nullptr;
}

// --- selection ---------------------------------------------------------------

QList<TfrxComponent*> DesignerDocument::Selection() const {
    QList<TfrxComponent*> result;
    for (const auto& c : FSelection)
        if (c) result.push_back(c);
    return result;
}

void DesignerDocument::Select(const QList<TfrxComponent*>& objects) {
    QList<TfrxComponent*> unique;
    for (TfrxComponent* c : objects)
        if (c && !unique.contains(c)) unique.push_back(c);
    if (unique == Selection() && unique.size() == FSelection.size()) return;
    FSelection.clear();
    for (TfrxComponent* c : unique) FSelection.push_back(c);
    emit selectionChanged();
}

void DesignerDocument::SelectOne(TfrxComponent* object) {
    Select(object ? QList<TfrxComponent*>{object} : QList<TfrxComponent*>{});
}

void DesignerDocument::ClearSelection() { Select({}); }

QList<TfrxComponent*> DesignerDocument::OutermostSelection() const {
    QList<TfrxComponent*> selected = Selection();
    selected.removeIf([](TfrxComponent* c) { return qobject_cast<TfrxPage*>(c) != nullptr; });
    QList<TfrxComponent*> result;
    for (TfrxComponent* c : selected) {
        bool inner = false;
        for (TfrxComponent* p = c->Parent(); p && !inner; p = p->Parent()) inner = selected.contains(p);
        if (!inner) result.push_back(c);
    }
    return result;
}

TfrxComponent* DesignerDocument::SelectedContainer() const {
    auto* dialog = qobject_cast<TfrxDialogPage*>(CurrentPage());
    if (!dialog) return nullptr;
    for (TfrxComponent* c : Selection()) {
        if (!qobject_cast<TfrxDialogControl*>(c) || c->Page() != dialog) continue;
        for (TfrxComponent* holder = c; holder; holder = holder->Parent())
            if (holder->CanContain(TfrxDialogControl::staticMetaObject)) return holder;
    }
    return dialog;
}

TfrxDialogPage* DesignerDocument::SelectedForm() const {
    auto* dialog = qobject_cast<TfrxDialogPage*>(CurrentPage());
    return dialog && Selection().contains(dialog) ? dialog : nullptr;
}

QList<TfrxDialogControl*> DesignerDocument::SelectedControls() const {
    QList<TfrxDialogControl*> controls;
    for (TfrxComponent* c : OutermostSelection())
        if (auto* control = qobject_cast<TfrxDialogControl*>(c)) controls.push_back(control);
    return controls;
}

TfrxBand* DesignerDocument::SelectedBand() const {
    const QList<TfrxComponent*> selected = Selection();
    for (TfrxComponent* c : selected)
        if (auto* band = qobject_cast<TfrxBand*>(c)) return band;
    for (TfrxComponent* c : selected)
        if (auto* band = qobject_cast<TfrxBand*>(c->Parent()); band && qobject_cast<TfrxView*>(c)) return band;
    return nullptr;
}

// --- steps -------------------------------------------------------------------

DesignerSnapshot DesignerDocument::TakeSnapshot() const {
    DesignerSnapshot s;
    QBuffer buffer(&s.bytes);
    buffer.open(QIODevice::WriteOnly);
    FReport->SaveToStream(buffer);
    for (TfrxComponent* c : Selection()) s.selection.push_back(c->Name());
    if (TfrxPage* page = CurrentPage()) s.page = page->Name();
    return s;
}

void DesignerDocument::RestoreSnapshot(const DesignerSnapshot& snapshot) {
    const bool modified = FReport->Modified;
    QByteArray bytes = snapshot.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FReport->LoadFromStream(buffer);
    // Loading binds by name; the report's own data sets survive the reload.
    FReport->BindDataSets();
    FReport->Modified = modified;

    const auto pages = Pages();
    int index = firstReportPageIndex(pages);
    for (int i = 0; i < pages.size(); ++i)
        if (!snapshot.page.isEmpty() && pages[i]->Name() == snapshot.page) index = i;
    const bool pageMoved = index != FCurrentPage;
    FCurrentPage = index;
    FSelection.clear();
    for (const QString& name : snapshot.selection)
        if (TfrxComponent* c = FReport->FindObject(name)) FSelection.push_back(c);
    if (pageMoved) emit currentPageChanged(index);
    emit selectionChanged();
    emit reportChanged();
}

void DesignerDocument::Change(const QString& text, const std::function<void()>& change) {
    if (FChangeDepth > 0) {
        change();
        return;
    }
    const DesignerSnapshot before = TakeSnapshot();
    ++FChangeDepth;
    try {
        change();
    } catch (...) {
        --FChangeDepth;
        RestoreSnapshot(before);
        throw;
    }
    --FChangeDepth;
    DesignerSnapshot after = TakeSnapshot();
    if (after.bytes == before.bytes) return;
    FUndo->push(std::make_unique<DesignerSnapshotStep>(text, before, std::move(after),
                                                       [this](const DesignerSnapshot& s) { RestoreSnapshot(s); })
                    .release()); // the stack owns its commands
    emit reportChanged();
}

TfrxComponent* DesignerDocument::InsertObject(const QMetaObject& cls, TfrxComponent* parent, const QRectF& boundsMm) {
    TfrxComponent* inserted = nullptr;
    const int pageBefore = FCurrentPage;
    const QString what = QStringLiteral("插入 %1").arg(TfrxComponent::BaseName(cls));
    if (cls.inherits(&TfrxBand::staticMetaObject)) {
        TfrxReportPage* page = parent ? qobject_cast<TfrxReportPage*>(parent) : TargetReportPage();
        if (!page) throw jx::Exception(QStringLiteral("没有可放置区域的报表页"));
        if (onePerPage(cls))
            for (TfrxComponent* c : page->Objects())
                if (c->metaObject()->inherits(&cls))
                    throw jx::Exception(QStringLiteral("页面 %1 上已有%2").arg(page->Name(), designerBandCaption(cls)));
        Change(what, [&] {
            auto* band = place<TfrxBand>(createDesignerObject(cls), *page);
            band->CreateUniqueName();
            band->SetHeight(boundsMm.height() > 0 ? boundsMm.height() : defaultBandHeight(cls));
            band->SetTop(boundsMm.isNull() ? insertionTop(*page, cls) : boundsMm.top());
            ArrangeBands(*page);
            FCurrentPage = int(Pages().indexOf(page));
            inserted = band;
        });
    } else if (cls.inherits(&TfrxView::staticMetaObject)) {
        auto* band = parent ? qobject_cast<TfrxBand*>(parent) : SelectedBand();
        if (!band) throw jx::Exception(QStringLiteral("请先选择要放置对象的区域"));
        Change(what, [&] {
            auto* view = place<TfrxView>(createDesignerObject(cls), *band);
            view->CreateUniqueName();
            const QSizeF size = defaultViewSize(cls);
            double w = boundsMm.width() > 0 ? boundsMm.width() : size.width();
            double h = boundsMm.height() > 0 ? boundsMm.height() : size.height();
            if (size.height() == 0 && boundsMm.width() >= boundsMm.height()) h = 0;  // a line: flat unless drawn upright
            else if (size.height() == 0) w = 0;
            view->SetBounds(std::max(0.0, boundsMm.left()), std::max(0.0, boundsMm.top()), w, h);
            if (auto* memo = qobject_cast<TfrxCustomMemoView*>(view)) memo->Font = newObjectFont();
            growBandFor(*view);
            if (auto* page = qobject_cast<TfrxReportPage*>(band->Parent())) ArrangeBands(*page);
            inserted = view;
        });
    } else if (cls.inherits(&TfrxDialogControl::staticMetaObject)) {
        // Into the given page or container (or the one holding the given
        // control), else onto the dialog page on view.
        TfrxComponent* container = parent ? parent : qobject_cast<TfrxDialogPage*>(CurrentPage());
        while (container && !container->CanContain(cls)) container = container->Parent();
        if (!container || container->Report() != FReport) throw jx::Exception(QStringLiteral("请先打开要放置控件的对话框页"));
        Change(what, [&] { inserted = placeDialogControl(createDesignerObject(cls), *container, boundsMm); });
    } else if (cls.inherits(&TfrxDataSet::staticMetaObject)) {
        Change(what, [&] {
            TfrxDataPage* dataPage = FReport->DataPage();
            if (!dataPage) {
                dataPage = place<TfrxDataPage>(std::make_unique<TfrxDataPage>(), *FReport, 0);
                if (FReport->FindObject(QStringLiteral("Data"))) dataPage->CreateUniqueName();
                else dataPage->SetName(QStringLiteral("Data"));
            }
            auto* dataSet = place<TfrxDataSet>(createDesignerObject(cls), *dataPage);
            dataSet->CreateUniqueName();
            dataSet->setUserName(dataSet->Name());
            FCurrentPage = int(Pages().indexOf(dataPage));
            inserted = dataSet;
        });
    } else {
        throw jx::Exception(QStringLiteral("不能在设计器中插入 %1").arg(QLatin1String(cls.className())));
    }
    if (FCurrentPage != pageBefore) emit currentPageChanged(FCurrentPage);
    SelectOne(inserted);
    return inserted;
}

TfrxMemoView* DesignerDocument::InsertFieldMemo(TfrxBand* band, const QString& dataSetName, const QString& fieldName,
                                                const QPointF& posMm) {
    if (!band || band->Report() != FReport) throw jx::Exception(QStringLiteral("请先选择要放置对象的区域"));
    if (dataSetName.isEmpty() || fieldName.isEmpty()) throw jx::Exception(QStringLiteral("没有指定数据字段"));
    TfrxMemoView* memo = nullptr;
    Change(QStringLiteral("插入字段 %1").arg(fieldName), [&] {
        memo = place<TfrxMemoView>(createDesignerObject(TfrxMemoView::staticMetaObject), *band);
        memo->CreateUniqueName();
        memo->Font = newObjectFont();
        const QSizeF size = defaultViewSize(TfrxMemoView::staticMetaObject);
        const QString text = QStringLiteral("[%1.\"%2\"]").arg(dataSetName, fieldName);
        // Wide enough to show the whole field reference.
        TextStyle style;
        style.Font = memo->Font;
        style.GapX = memo->GapX;
        style.WordWrap = false;
        const double width = std::max(size.width(), std::ceil(TextMeasurer().WidthOf(text, style)) + 1);
        memo->SetBounds(std::max(0.0, posMm.x()), std::max(0.0, posMm.y()), width, size.height());
        if (TfrxDataSet* dataSet = FReport->GetDataSet(dataSetName)) memo->SetDataSet(dataSet);
        memo->SetDataSetName(dataSetName);
        memo->DataField = fieldName;
        memo->SetText(text);
        growBandFor(*memo);
        if (auto* page = qobject_cast<TfrxReportPage*>(band->Parent())) ArrangeBands(*page);
    });
    SelectOne(memo);
    return memo;
}

TfrxPage* DesignerDocument::AddPage(std::unique_ptr<TfrxPage> made, const QString& baseName, const QString& what,
                                    const std::function<void(TfrxPage&)>& setUp) {
    TfrxPage* page = nullptr;
    const int pageBefore = FCurrentPage;
    Change(what, [&] {
        page = place<TfrxPage>(std::move(made), *FReport);
        page->SetName(freePageName(*FReport, baseName));
        if (setUp) setUp(*page);
        FCurrentPage = int(Pages().indexOf(page));
    });
    ClearSelection();
    if (FCurrentPage != pageBefore) emit currentPageChanged(FCurrentPage);
    return page;
}

TfrxReportPage* DesignerDocument::InsertReportPage() {
    return qobject_cast<TfrxReportPage*>(
        AddPage(std::make_unique<TfrxReportPage>(), QStringLiteral("Page"), QStringLiteral("新建页面")));
}

TfrxDialogPage* DesignerDocument::InsertDialogPage() {
    return qobject_cast<TfrxDialogPage*>(
        AddPage(std::make_unique<TfrxDialogPage>(), QStringLiteral("DialogPage"), QStringLiteral("新建对话框"),
                [](TfrxPage& page) { static_cast<TfrxDialogPage&>(page).Caption = page.Name(); }));
}

void DesignerDocument::DeleteSelection() {
    QList<TfrxComponent*> doomed;
    for (TfrxComponent* c : OutermostSelection()) doomed.push_back(c);
    if (doomed.isEmpty()) return;
    Change(QStringLiteral("删除"), [&] {
        QSet<TfrxReportPage*> pages;
        for (TfrxComponent* c : doomed) {
            if (qobject_cast<TfrxBand*>(c))
                if (auto* page = qobject_cast<TfrxReportPage*>(c->Parent())) pages.insert(page);
            c->SetParent(nullptr);
            std::unique_ptr<TfrxComponent> gone(c);
        }
        for (TfrxReportPage* page : pages) ArrangeBands(*page);
    });
    ClearSelection();
}

void DesignerDocument::SetProperty(const QList<TfrxComponent*>& objects, const StoredProperty& property,
                                   const QVariant& value) {
    if (objects.isEmpty()) return;
    Change(QStringLiteral("修改 %1").arg(property.name), [&] {
        QSet<TfrxReportPage*> pages;
        for (TfrxComponent* c : objects) {
            property.write(*c, value);
            // Bands follow a page's paper and margins, and their own place.
            if (auto* page = qobject_cast<TfrxReportPage*>(c)) pages.insert(page);
            if (qobject_cast<TfrxBand*>(c))
                if (auto* page = qobject_cast<TfrxReportPage*>(c->Parent())) pages.insert(page);
        }
        for (TfrxReportPage* page : pages) ArrangeBands(*page);
    });
}

namespace {

// A view moved above or below its band goes to the band of the same page
// that now holds its top edge.
void rehome(TfrxView& view) {
    auto* band = qobject_cast<TfrxBand*>(view.Parent());
    auto* page = band ? qobject_cast<TfrxReportPage*>(band->Parent()) : nullptr;
    if (!page) return;
    const double top = band->Top() + view.Top();
    if (top >= band->Top() && top < band->Top() + band->Height()) return;
    for (TfrxComponent* c : page->Objects()) {
        auto* other = qobject_cast<TfrxBand*>(c);
        if (!other || other == band || top < other->Top() || top >= other->Top() + other->Height()) continue;
        view.SetParent(other);
        view.SetTop(top - other->Top());
        return;
    }
}

} // namespace

void DesignerDocument::MoveSelection(double dxMm, double dyMm) {
    QList<TfrxReportComponent*> moving;
    for (TfrxComponent* c : OutermostSelection())
        if (auto* rc = qobject_cast<TfrxReportComponent*>(c)) moving.push_back(rc);
    const QList<TfrxDialogControl*> controls = SelectedControls();
    if ((moving.isEmpty() && controls.isEmpty()) || (dxMm == 0 && dyMm == 0)) return;
    Change(QStringLiteral("移动"), [&] {
        for (TfrxDialogControl* c : controls) moveDialogControl(*c, dxMm, dyMm);
        QSet<TfrxReportPage*> pages;
        for (TfrxReportComponent* c : moving) {
            if (qobject_cast<TfrxBand*>(c)) {
                c->SetTop(c->Top() + dyMm);
                if (auto* page = qobject_cast<TfrxReportPage*>(c->Parent())) pages.insert(page);
            } else {
                c->SetLeft(c->Left() + dxMm);
                c->SetTop(c->Top() + dyMm);
                if (auto* view = qobject_cast<TfrxView*>(c)) rehome(*view);
            }
        }
        for (TfrxReportPage* page : pages) ArrangeBands(*page);
    });
}

void DesignerDocument::ResizeSelection(double dwMm, double dhMm) {
    QList<TfrxReportComponent*> sizing;
    for (TfrxComponent* c : OutermostSelection())
        if (auto* rc = qobject_cast<TfrxReportComponent*>(c)) sizing.push_back(rc);
    const QList<TfrxDialogControl*> controls = SelectedControls();
    TfrxDialogPage* form = SelectedForm();
    if ((sizing.isEmpty() && controls.isEmpty() && !form) || (dwMm == 0 && dhMm == 0)) return;
    Change(QStringLiteral("调整大小"), [&] {
        if (form) resizeDialogForm(*form, dwMm, dhMm);
        for (TfrxDialogControl* c : controls) adjustDialogControl(*c, 0, 0, dwMm, dhMm);
        QSet<TfrxReportPage*> pages;
        for (TfrxReportComponent* c : sizing) {
            if (!qobject_cast<TfrxBand*>(c)) c->SetWidth(std::max(0.0, c->Width() + dwMm));
            c->SetHeight(std::max(0.0, c->Height() + dhMm));
            if (qobject_cast<TfrxBand*>(c))
                if (auto* page = qobject_cast<TfrxReportPage*>(c->Parent())) pages.insert(page);
        }
        for (TfrxReportPage* page : pages) ArrangeBands(*page);
    });
}

void DesignerDocument::AdjustSelection(double dLeftMm, double dTopMm, double dRightMm, double dBottomMm) {
    QList<TfrxReportComponent*> sizing;
    for (TfrxComponent* c : OutermostSelection())
        if (auto* rc = qobject_cast<TfrxReportComponent*>(c)) sizing.push_back(rc);
    const QList<TfrxDialogControl*> controls = SelectedControls();
    TfrxDialogPage* form = SelectedForm();
    if (sizing.isEmpty() && controls.isEmpty() && !form) return;
    Change(QStringLiteral("调整大小"), [&] {
        if (form) resizeDialogForm(*form, dRightMm, dBottomMm);  // its top left corner stays
        for (TfrxDialogControl* c : controls) adjustDialogControl(*c, dLeftMm, dTopMm, dRightMm, dBottomMm);
        QSet<TfrxReportPage*> pages;
        for (TfrxReportComponent* c : sizing) {
            if (qobject_cast<TfrxBand*>(c)) {
                c->SetHeight(std::max(0.0, c->Height() + dBottomMm));
                if (auto* page = qobject_cast<TfrxReportPage*>(c->Parent())) pages.insert(page);
                continue;
            }
            // An edge dragged past the opposite one stops there.
            const double left = c->Left() + dLeftMm, top = c->Top() + dTopMm;
            const double right = std::max(left, c->Left() + c->Width() + dRightMm);
            const double bottom = std::max(top, c->Top() + c->Height() + dBottomMm);
            c->SetBounds(left, top, right - left, bottom - top);
        }
        for (TfrxReportPage* page : pages) ArrangeBands(*page);
    });
}

void DesignerDocument::AlignSelection(Alignment alignment) {
    // Views (or dialog controls) only, in page millimetres, so that views of
    // different bands and controls of different containers line up.
    QList<TfrxComponent*> placed;
    for (TfrxComponent* c : OutermostSelection())
        if (qobject_cast<TfrxView*>(c) || qobject_cast<TfrxDialogControl*>(c)) placed.push_back(c);
    if (placed.size() < 2) return;
    QRectF bounds;
    for (TfrxComponent* c : placed) bounds = bounds.isNull() ? designRectMm(*c) : bounds.united(designRectMm(*c));
    const QRectF first = designRectMm(*placed.front());
    Change(QStringLiteral("对齐"), [&] {
        for (TfrxComponent* c : placed) {
            const QRectF r = designRectMm(*c);
            double dx = 0, dy = 0, dw = 0, dh = 0;
            switch (alignment) {
            case Alignment::Left: dx = bounds.left() - r.left(); break;
            case Alignment::Right: dx = bounds.right() - r.right(); break;
            case Alignment::HorizontalCentre: dx = bounds.center().x() - r.center().x(); break;
            case Alignment::Top: dy = bounds.top() - r.top(); break;
            case Alignment::Bottom: dy = bounds.bottom() - r.bottom(); break;
            case Alignment::VerticalCentre: dy = bounds.center().y() - r.center().y(); break;
            case Alignment::SameWidth: dw = first.width() - r.width(); break;
            case Alignment::SameHeight: dh = first.height() - r.height(); break;
            }
            if (auto* control = qobject_cast<TfrxDialogControl*>(c)) {
                adjustDialogControl(*control, dx, dy, dx + dw, dy + dh);
                continue;
            }
            auto* v = qobject_cast<TfrxView*>(c);
            if (alignment == Alignment::SameWidth) v->SetWidth(first.width());
            if (alignment == Alignment::SameHeight) v->SetHeight(first.height());
            v->SetLeft(v->Left() + dx);
            v->SetTop(v->Top() + dy);
            rehome(*v);
        }
    });
}

void DesignerDocument::ArrangeBands(TfrxReportPage& page) { arrangePageBands(page); }

// --- clipboard ---------------------------------------------------------------

void DesignerDocument::CopySelection() {
    QList<TfrxComponent*> copied;
    for (TfrxComponent* c : OutermostSelection())
        if (qobject_cast<TfrxBand*>(c) || qobject_cast<TfrxView*>(c) || qobject_cast<TfrxDataSet*>(c) ||
            qobject_cast<TfrxDialogControl*>(c))
            copied.push_back(c);
    if (copied.isEmpty()) return;
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(kObjectsMimeType), writeObjectsFragment(copied));
    QGuiApplication::clipboard()->setMimeData(mime.release()); // the clipboard owns it
}

void DesignerDocument::CutSelection() {
    CopySelection();
    DeleteSelection();
}

bool DesignerDocument::CanPaste() const {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(QString::fromLatin1(kObjectsMimeType));
}

void DesignerDocument::Paste() {
    if (!CanPaste()) return;
    DesignerFragment fragment =
        readObjectsFragment(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kObjectsMimeType)));
    if (fragment.empty()) return;
    TfrxBand* band = SelectedBand();
    if (!fragment.views.isEmpty() && !band) throw jx::Exception(QStringLiteral("请先选择要粘贴到的区域"));
    TfrxReportPage* page = TargetReportPage();
    if (!fragment.bands.isEmpty() && !page) throw jx::Exception(QStringLiteral("没有可放置区域的报表页"));
    TfrxComponent* container = SelectedContainer();
    if (!fragment.controls.isEmpty() && !container) throw jx::Exception(QStringLiteral("请先打开要粘贴到的对话框页"));
    for (TfrxComponent* c : fragment.bands) {
        const QMetaObject& cls = *c->metaObject();
        if (!onePerPage(cls)) continue;
        for (TfrxComponent* existing : page->Objects())
            if (existing->metaObject()->inherits(&cls))
                throw jx::Exception(QStringLiteral("页面 %1 上已有%2").arg(page->Name(), designerBandCaption(cls)));
    }
    QList<TfrxComponent*> pasted;
    const int pageBefore = FCurrentPage;
    Change(QStringLiteral("粘贴"), [&] {
        for (TfrxComponent* c : fragment.bands) {
            auto* b = qobject_cast<TfrxBand*>(c);
            b->SetTop(insertionTop(*page, *b->metaObject()));
            b->SetParent(page);
            pasted.push_back(b);
        }
        for (TfrxComponent* c : fragment.views) {
            c->SetParent(band);
            pasted.push_back(c);
        }
        for (TfrxComponent* c : fragment.controls) {
            c->SetParent(container);
            pasted.push_back(c);
        }
        if (!fragment.dataSets.isEmpty()) {
            TfrxDataPage* dataPage = FReport->DataPage();
            if (!dataPage) {
                dataPage = place<TfrxDataPage>(std::make_unique<TfrxDataPage>(), *FReport, 0);
                dataPage->CreateUniqueName();
            }
            for (TfrxComponent* c : fragment.dataSets) {
                c->SetParent(dataPage);
                pasted.push_back(c);
            }
        }
        renameFresh(pasted);
        for (TfrxComponent* c : pasted)
            if (auto* view = qobject_cast<TfrxView*>(c)) growBandFor(*view);
        FReport->BindDataSets();
        QSet<TfrxReportPage*> pages;
        if (page && !fragment.bands.isEmpty()) pages.insert(page);
        if (band)
            if (auto* p = qobject_cast<TfrxReportPage*>(band->Parent())) pages.insert(p);
        for (TfrxReportPage* p : pages) ArrangeBands(*p);
        if (!fragment.bands.isEmpty()) FCurrentPage = int(Pages().indexOf(page));
    });
    if (FCurrentPage != pageBefore) emit currentPageChanged(FCurrentPage);
    Select(pasted);
}

// --- history -----------------------------------------------------------------

bool DesignerDocument::CanUndo() const { return FUndo->canUndo(); }
bool DesignerDocument::CanRedo() const { return FUndo->canRedo(); }
void DesignerDocument::Undo() { FUndo->undo(); }
void DesignerDocument::Redo() { FUndo->redo(); }

void DesignerDocument::ReloadReport() {
    ++FChangeDepth; // the cleared stack says nothing about Modified
    FUndo->clear();
    FUndo->setClean();
    --FChangeDepth;
    FSelection.clear();
    FCurrentPage = firstReportPageIndex(Pages());
    emit currentPageChanged(FCurrentPage);
    emit selectionChanged();
    emit reportReloaded();
}

bool DesignerDocument::Modified() const { return FReport->Modified; }

void DesignerDocument::SetModified(bool modified) {
    // The state saved now is the one that undo comes back to unmodified.
    if (!modified) FUndo->setClean();
    ApplyModified(modified);
}

void DesignerDocument::ApplyModified(bool modified) {
    const bool was = FReport->Modified;
    FReport->Modified = modified;
    if (was != modified) emit modifiedChanged(modified);
}

void DesignerDocument::SyncModifiedToStack() {
    if (FChangeDepth > 0) return;
    ApplyModified(!FUndo->isClean());
}

} // namespace jx::engine
