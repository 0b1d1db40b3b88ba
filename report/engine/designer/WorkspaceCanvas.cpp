#include "report/engine/designer/WorkspaceCanvas.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxView.h"
#include "report/engine/designer/DesignerBandLayout.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerRestrictions.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/designer/FieldDrag.h"
#include "report/engine/designer/WorkspaceGeometry.h"
#include "report/engine/designer/WorkspacePainter.h"
#include "report/engine/dialog/DialogDesignPicture.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace jx::engine {

namespace {

constexpr int kHandle = 6;    // handle square, pixels
constexpr int kDragStart = 3; // pixels before a press becomes a drag
constexpr int kLabelGap = 4;  // room around the band labels left of the paper

double roundMm(double mm) { return std::round(mm * 100) / 100; }

bool isBand(const TfrxComponent& c) { return qobject_cast<const TfrxBand*>(&c) != nullptr; }

// Objects with a place of their own that the mouse moves and resizes.
bool isPlaced(const TfrxComponent& c) {
    return qobject_cast<const TfrxReportComponent*>(&c) || qobject_cast<const TfrxDialogControl*>(&c);
}

// Whether the object is resized by that handle: a band only at its bottom,
// a form at its right and bottom edges, placed objects at every handle.
bool resizesAt(const TfrxComponent& c, int handle) {
    if (isBand(c)) return handle == 5;
    if (qobject_cast<const TfrxDialogPage*>(&c)) return handle >= 3 && handle <= 5;
    return isPlaced(c);
}

} // namespace

WorkspaceCanvas::WorkspaceCanvas(DesignerWorkspace& workspace, QWidget* parent)
    : QWidget(parent), FWorkspace(workspace) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAutoFillBackground(false);
    UpdateSize();
}

QSize WorkspaceCanvas::sizeHint() const {
    const TfrxPage* page = FWorkspace.Document().CurrentPage();
    const QSizeF mm = page ? designPageSizeMm(*page) : QSizeF(210, 297);
    const QPoint corner = FWorkspace.CanvasPointOf(QPointF(mm.width(), mm.height()));
    const QPoint origin = FWorkspace.CanvasPointOf(QPointF(0, 0));
    return {corner.x() + origin.y(), corner.y() + origin.y()};
}

void WorkspaceCanvas::UpdateSize() {
    resize(sizeHint());
    updateGeometry();
    update();
}

// --- hit tests ---------------------------------------------------------------

QRect WorkspaceCanvas::PixelRect(const TfrxComponent& object) const {
    const QRectF mm = designRectMm(object);
    return QRect(FWorkspace.CanvasPointOf(mm.topLeft()), FWorkspace.CanvasPointOf(mm.bottomRight()));
}

QList<QRect> WorkspaceCanvas::HandlesOf(const TfrxComponent& object) const {
    const QRect r = PixelRect(object);
    const auto at = [](int x, int y) { return QRect(x - kHandle / 2, y - kHandle / 2, kHandle, kHandle); };
    const int cx = (r.left() + r.right() + 1) / 2, cy = (r.top() + r.bottom() + 1) / 2;
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    return {at(r.left(), r.top()), at(cx, r.top()),  at(right, r.top()),  at(right, cy),
            at(right, bottom),     at(cx, bottom),   at(r.left(), bottom), at(r.left(), cy)};
}

int WorkspaceCanvas::HandleAt(const QPoint& point, TfrxComponent** owner) const {
    for (TfrxComponent* c : FWorkspace.Document().Selection()) {
        if (c->Page() != FWorkspace.Document().CurrentPage()) continue;
        const QList<QRect> handles = HandlesOf(*c);
        for (int i = 0; i < handles.size(); ++i) {
            if (!resizesAt(*c, i)) continue;
            if (handles[i].adjusted(-1, -1, 1, 1).contains(point)) {
                if (owner) *owner = c;
                return i;
            }
        }
    }
    return -1;
}

TfrxBand* WorkspaceCanvas::BandAt(const QPoint& point) const {
    auto* page = qobject_cast<TfrxReportPage*>(FWorkspace.Document().CurrentPage());
    if (!page) return nullptr;
    const QList<TfrxComponent*> objects = page->Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto* band = qobject_cast<TfrxBand*>(*it);
            band && (PixelRect(*band).contains(point) || LabelRect(*band).contains(point)))
            return band;
    return nullptr;
}

TfrxComponent* WorkspaceCanvas::ControlAt(const TfrxComponent& container, const QPoint& point) const {
    // Later controls lie above earlier ones, those inside a container above it.
    const QList<TfrxComponent*> controls = container.Objects();
    for (auto c = controls.rbegin(); c != controls.rend(); ++c) {
        if (!qobject_cast<TfrxDialogControl*>(*c) || !PixelRect(**c).normalized().adjusted(-1, -1, 1, 1).contains(point))
            continue;
        TfrxComponent* inner = ControlAt(**c, point);
        return inner ? inner : *c;
    }
    return nullptr;
}

TfrxComponent* WorkspaceCanvas::ObjectAt(const QPoint& point) const {
    TfrxPage* page = FWorkspace.Document().CurrentPage();
    if (!page) return nullptr;
    if (qobject_cast<TfrxDialogPage*>(page)) return ControlAt(*page, point);
    if (qobject_cast<TfrxDataPage*>(page)) {
        for (TfrxComponent* c : page->Objects())
            if (PixelRect(*c).contains(point)) return c;
        return nullptr;
    }
    const QList<TfrxComponent*> bands = page->Objects();
    for (auto b = bands.rbegin(); b != bands.rend(); ++b) {
        const QList<TfrxComponent*> views = (*b)->Objects();
        for (auto v = views.rbegin(); v != views.rend(); ++v)
            // Thin objects (lines) are hit a few pixels around them.
            if (PixelRect(**v).normalized().adjusted(-2, -2, 2, 2).contains(point)) return *v;
    }
    return BandAt(point);
}

// --- painting ------------------------------------------------------------------

void WorkspaceCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(160, 160, 160));
    TfrxPage* page = FWorkspace.Document().CurrentPage();
    if (!page) return;
    const QPoint origin = FWorkspace.CanvasPointOf(QPointF(0, 0));
    painter.save();
    painter.translate(origin);
    paintDesignPage(painter, *page, FWorkspace.PixelsPerMm(), origin.x() - 2 * kLabelGap);
    if (FWorkspace.SnapToGrid()) {
        // The grid the objects snap to, as dots on the paper.
        const double k = FWorkspace.PixelsPerMm(), g = FWorkspace.GridMm() * k;
        const QSizeF paper = designPageSizeMm(*page) * k;
        const double step = g < 6 ? g * std::ceil(6 / g) : g;  // never denser than 6 pixels
        painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
        for (double y = step; y < paper.height(); y += step)
            for (double x = step; x < paper.width(); x += step) painter.drawPoint(QPointF(x, y));
    }
    painter.restore();

    const QPoint delta = FDrag == Drag::Move ? FCurrentAt - FPressAt : QPoint();
    for (TfrxComponent* c : FWorkspace.Document().Selection()) {
        // A page has no place of its own; a form is its whole picture.
        if (c->Page() != page || (qobject_cast<TfrxPage*>(c) && !qobject_cast<TfrxDialogPage*>(c))) continue;
        QRect r = PixelRect(*c);
        if (FDrag == Drag::Move) {
            painter.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
            painter.drawRect(r.translated(isBand(*c) ? QPoint(0, delta.y()) : delta));
        }
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        if (auto* band = qobject_cast<TfrxBand*>(c)) painter.drawRect(LabelRect(*band));
        const QList<QRect> handles = HandlesOf(*c);
        for (int i = 0; i < handles.size(); ++i) {
            if (resizesAt(*c, i)) painter.fillRect(handles[i], QColor(0, 90, 200));
        }
    }
    if (FDrag == Drag::Rubber || FDrag == Drag::Insert || FDrag == Drag::Resize) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(FPressAt, FCurrentAt).normalized());
    }
}

// --- mouse ---------------------------------------------------------------------

void WorkspaceCanvas::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        jx::desktop::showMessageBox(jx::messageOf(e), QStringLiteral("提示信息"), jx::desktop::Icon::Warning);
    }
    update();
}

void WorkspaceCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    FPressAt = FCurrentAt = event->position().toPoint();
    DesignerDocument& doc = FWorkspace.Document();
    if (FWorkspace.InsertTool()) {
        FDrag = Drag::Insert;
        return;
    }
    if ((FHandle = HandleAt(FPressAt, nullptr)) >= 0) {
        FDrag = Drag::Resize;
        return;
    }
    TfrxComponent* hit = ObjectAt(FPressAt);
    const bool adding = event->modifiers().testFlag(Qt::ShiftModifier);
    if (!hit) {
        if (!adding) doc.ClearSelection();
        FRubberBase.clear();
        if (adding)
            for (TfrxComponent* c : doc.Selection()) FRubberBase.push_back(c);
        FDrag = Drag::Rubber;
        return;
    }
    QList<TfrxComponent*> selection = doc.Selection();
    if (adding) {
        if (selection.contains(hit)) selection.removeAll(hit);
        else selection.push_back(hit);
        doc.Select(selection);
        FDrag = Drag::None;
        return;
    }
    if (!selection.contains(hit)) doc.SelectOne(hit);
    if (auto* band = qobject_cast<TfrxBand*>(hit); band && !OnBandLabel(*band, FPressAt)) {
        // Dragging over a band's free area selects the views it touches;
        // a band itself is dragged by its label.
        FRubberBase.clear();
        FDrag = Drag::Rubber;
        return;
    }
    FDrag = isPlaced(*hit) ? Drag::Move : Drag::None;
}

QRect WorkspaceCanvas::LabelRect(const TfrxBand& band) const {
    const QRect r = PixelRect(band);
    const int right = FWorkspace.CanvasPointOf(QPointF(0, 0)).x() - kLabelGap;
    return QRect(QPoint(kLabelGap, r.top()), QPoint(right, r.bottom()));
}

bool WorkspaceCanvas::OnBandLabel(const TfrxBand& band, const QPoint& point) const {
    return LabelRect(band).contains(point);
}

void WorkspaceCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (FDrag == Drag::None) {
        const int handle = HandleAt(at, nullptr);
        const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                          Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                          Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(handle >= 0 ? shapes[handle] : FWorkspace.InsertTool() ? Qt::CrossCursor : Qt::ArrowCursor);
        return;
    }
    FCurrentAt = at;
    update();
}

void WorkspaceCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || FDrag == Drag::None) return;
    FCurrentAt = event->position().toPoint();
    FinishDrag(FCurrentAt);
    FDrag = Drag::None;
    update();
}

void WorkspaceCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || FWorkspace.InsertTool()) return;
    if (TfrxComponent* hit = ObjectAt(event->position().toPoint())) {
        FWorkspace.Document().SelectOne(hit);
        emit FWorkspace.objectEditRequested(hit);
    }
}

void WorkspaceCanvas::FinishDrag(const QPoint& point) {
    DesignerDocument& doc = FWorkspace.Document();
    const double k = FWorkspace.PixelsPerMm();
    const QPoint delta = point - FPressAt;
    const bool dragged = delta.manhattanLength() >= kDragStart;
    switch (FDrag) {
    case Drag::Insert: Insert(FPressAt, point); break;
    case Drag::Move:
        if (dragged) {
            // With the grid on, the object taken by the mouse lands on it and
            // the others keep their distance to it.
            double dx = roundMm(delta.x() / k), dy = roundMm(delta.y() / k);
            TfrxComponent* taken = ObjectAt(FPressAt);
            if (!taken || !doc.Selection().contains(taken)) taken = doc.Selection().value(0);
            if (taken) {
                const QRectF r = designRectMm(*taken);
                if (!isBand(*taken)) dx = roundMm(FWorkspace.SnappedDelta(r.left(), dx));
                dy = roundMm(FWorkspace.SnappedDelta(r.top(), dy));
            }
            Guarded([&] { doc.MoveSelection(dx, dy); });
        }
        break;
    case Drag::Resize: {
        if (delta.isNull()) break;
        double dx = roundMm(delta.x() / k), dy = roundMm(delta.y() / k);
        const bool left = FHandle == 0 || FHandle == 6 || FHandle == 7;
        const bool right = FHandle == 2 || FHandle == 3 || FHandle == 4;
        const bool top = FHandle == 0 || FHandle == 1 || FHandle == 2;
        const bool bottom = FHandle == 4 || FHandle == 5 || FHandle == 6;
        TfrxComponent* owner = nullptr;
        HandleAt(FPressAt, &owner);
        if (owner) {
            const QRectF r = designRectMm(*owner);
            dx = roundMm(FWorkspace.SnappedDelta(left ? r.left() : r.right(), dx));
            dy = roundMm(FWorkspace.SnappedDelta(top ? r.top() : r.bottom(), dy));
        }
        Guarded([&] { doc.AdjustSelection(left ? dx : 0, top ? dy : 0, right ? dx : 0, bottom ? dy : 0); });
        break;
    }
    case Drag::Rubber: {
        auto* dialog = qobject_cast<TfrxDialogPage*>(doc.CurrentPage());
        if (!dragged) {
            // A click on a form's free area takes the form itself.
            if (dialog && FRubberBase.isEmpty() && PixelRect(*dialog).contains(point)) doc.SelectOne(dialog);
            break;
        }
        const QRect area = QRect(FPressAt, point).normalized();
        QList<TfrxComponent*> picked;
        if (TfrxPage* page = doc.CurrentPage()) {
            const bool dataPage = qobject_cast<TfrxDataPage*>(page) != nullptr;
            for (TfrxComponent* c : page->AllObjects())
                if ((dataPage || qobject_cast<TfrxView*>(c) || qobject_cast<TfrxDialogControl*>(c)) &&
                    area.intersects(PixelRect(*c).normalized()))
                    picked.push_back(c);
        }
        QList<TfrxComponent*> selection;
        for (const QPointer<TfrxComponent>& c : FRubberBase)
            if (c) selection.push_back(c);
        for (TfrxComponent* c : picked)
            if (!selection.contains(c)) selection.push_back(c);
        doc.Select(selection);
        break;
    }
    case Drag::None: break;
    }
}

void WorkspaceCanvas::Insert(const QPoint& from, const QPoint& to) {
    const QMetaObject* cls = FWorkspace.InsertTool();
    if (!cls) return;
    if (!designerMayInsertObjects()) {
        FWorkspace.SetInsertTool(nullptr);
        emit FWorkspace.insertToolUsed();
        return;
    }
    DesignerDocument& doc = FWorkspace.Document();
    bool used = false;
    Guarded([&] {
        if (cls->inherits(&TfrxDataSet::staticMetaObject)) {
            used = doc.InsertObject(*cls) != nullptr;
            return;
        }
        if (auto* dialog = qobject_cast<TfrxDialogPage*>(doc.CurrentPage())) {
            if (!cls->inherits(&TfrxDialogControl::staticMetaObject)) return; // forms take controls only
            // Into the container control clicked on, else onto the form.
            TfrxComponent* container = ObjectAt(from);
            while (container && !container->CanContain(*cls)) container = container->Parent();
            if (!container) container = dialog;
            const QPointF origin = DialogClientOrigin(*container) * (25.4 / 96);
            QRectF bounds(FWorkspace.PageMmOf(from) - origin, QSizeF());
            if ((to - from).manhattanLength() >= kDragStart)
                bounds = QRectF(FWorkspace.PageMmOf(from), FWorkspace.PageMmOf(to)).normalized().translated(-origin);
            used = doc.InsertObject(*cls, container, bounds) != nullptr;
            return;
        }
        TfrxBand* band = BandAt(from);
        const QPointF fromMm = FWorkspace.PageMmOf(from);
        if (cls->inherits(&TfrxBand::staticMetaObject)) {
            auto* page = qobject_cast<TfrxReportPage*>(doc.CurrentPage());
            if (!page) return;
            // Goes after the band clicked on (or after the bands when below them).
            const double top = band ? band->Top() + band->Height() / 2 : insertionTop(*page, *cls);
            used = doc.InsertObject(*cls, page, QRectF(0, top, 0, defaultBandHeight(*cls))) != nullptr;
            return;
        }
        if (!band) return; // views go on bands only; the tool stays armed
        const QRectF bandMm = designRectMm(*band);
        QRectF bounds(fromMm - bandMm.topLeft(), QSizeF());
        if ((to - from).manhattanLength() >= kDragStart) {
            const QRectF drawn = QRectF(fromMm, FWorkspace.PageMmOf(to)).normalized();
            bounds = drawn.translated(-bandMm.topLeft());
        }
        bounds = QRectF(roundMm(bounds.left()), roundMm(bounds.top()), roundMm(bounds.width()), roundMm(bounds.height()));
        used = doc.InsertObject(*cls, band, bounds) != nullptr;
    });
    if (used) {
        FWorkspace.SetInsertTool(nullptr);
        emit FWorkspace.insertToolUsed();
    }
}

// --- keyboard and wheel -----------------------------------------------------

void WorkspaceCanvas::keyPressEvent(QKeyEvent* event) {
    DesignerDocument& doc = FWorkspace.Document();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const double step = mods.testFlag(Qt::ControlModifier) ? 0.1 : 1.0;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Delete: Guarded([&] { doc.DeleteSelection(); }); return;
    case Qt::Key_Escape:
        if (FWorkspace.InsertTool()) {
            FWorkspace.SetInsertTool(nullptr);
            emit FWorkspace.insertToolUsed();
        } else {
            doc.ClearSelection();
        }
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    if (doc.Selection().isEmpty()) return;
    if (mods.testFlag(Qt::ShiftModifier)) Guarded([&] { doc.ResizeSelection(dx, dy); });
    else Guarded([&] { doc.MoveSelection(dx, dy); });
}

void WorkspaceCanvas::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    FWorkspace.SetZoom(FWorkspace.Zoom() * factor);
    event->accept();
}

// --- dropped fields -------------------------------------------------------------

void WorkspaceCanvas::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(kFieldMimeType)) && designerMayInsertObjects())
        event->acceptProposedAction();
}

void WorkspaceCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (BandAt(event->position().toPoint())) event->acceptProposedAction();
    else event->ignore();
}

void WorkspaceCanvas::dropEvent(QDropEvent* event) {
    const auto field = fieldOfMimeData(*event->mimeData());
    TfrxBand* band = BandAt(event->position().toPoint());
    if (!field || !band || !designerMayInsertObjects()) {
        event->ignore();
        return;
    }
    const QPointF at = FWorkspace.PageMmOf(event->position().toPoint()) - designRectMm(*band).topLeft();
    Guarded([&] {
        FWorkspace.Document().InsertFieldMemo(band, field->first, field->second,
                                              QPointF(roundMm(at.x()), roundMm(at.y())));
    });
    event->acceptProposedAction();
}

} // namespace jx::engine
