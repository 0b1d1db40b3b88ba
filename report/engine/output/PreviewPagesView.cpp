#include "report/engine/output/PreviewPagesView.h"

#include "report/engine/output/PageRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace jx::engine {

class PreviewPagesView::PagesCanvas : public QWidget {
public:
    explicit PagesCanvas(PreviewPagesView& view) : QWidget(&view), FView(view) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!FView.FPages) return;
        for (int i = 0; i < FView.FPages->Count(); ++i) {
            const QRect r = FView.pageRect(i);
            if (!r.intersects(event->rect())) continue;
            painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60)); // a shadow lifts the paper
            painter.drawImage(r, FView.pageImage(i));
            painter.setPen(Qt::black);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            if (i == FView.FHighlightPage && !FView.FHighlight.isEmpty()) {
                const double k = FView.pixelsPerMm();
                const QRectF h(r.left() + FView.FHighlight.left() * k, r.top() + FView.FHighlight.top() * k,
                               FView.FHighlight.width() * k, FView.FHighlight.height() * k);
                painter.fillRect(h, QColor(255, 255, 0, 90));
                painter.setPen(QPen(QColor(255, 160, 0), 2));
                painter.drawRect(h);
            }
        }
    }

private:
    PreviewPagesView& FView;
};

const QList<double>& PreviewPagesView::ZoomSteps() {
    static const QList<double> steps{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
    return steps;
}

PreviewPagesView::PreviewPagesView(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("pages"));
    // The area around and between the pages is one backdrop, however wide.
    setBackgroundRole(QPalette::Dark);
    FCanvas = new PagesCanvas(*this); // owned by the scroll area
    setWidget(FCanvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

QWidget* PreviewPagesView::Canvas() const { return FCanvas; }

void PreviewPagesView::SetPages(const TfrxPreviewPages* pages) {
    FPages = pages;
    FImages.clear();
    FCurrent = 0;
    FHighlightPage = -1;
    if (FFit != Fit::None) applyZoom(FFit == Fit::PageWidth ? PageWidthZoom() : WholePageZoom());
    relayout();
}

double PreviewPagesView::pixelsPerMm() const { return logicalDpiX() / 25.4 * FZoom; }

void PreviewPagesView::SetZoom(double zoom) {
    FFit = Fit::None;
    applyZoom(zoom);
}

void PreviewPagesView::SetFit(Fit fit) {
    FFit = fit;
    if (fit == Fit::PageWidth) applyZoom(PageWidthZoom());
    else if (fit == Fit::WholePage) applyZoom(WholePageZoom());
}

void PreviewPagesView::applyZoom(double zoom) {
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (qFuzzyCompare(zoom, FZoom)) return;
    const int current = FCurrent;
    FZoom = zoom;
    FImages.clear();
    relayout();
    ShowPage(current);
    emit ZoomChanged(FZoom);
}

double PreviewPagesView::ZoomStep(bool in) const {
    const QList<double>& steps = ZoomSteps();
    if (in) {
        for (double z : steps)
            if (z > FZoom + 1e-6) return z;
        return steps.back();
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < FZoom - 1e-6) return *it;
    return steps.front();
}

double PreviewPagesView::PageWidthZoom() const {
    if (!FPages || FPages->Count() == 0) return FZoom;
    double widest = 0;
    for (const PreparedPage& p : FPages->Pages()) widest = qMax(widest, p.Width);
    const double available = viewport()->width() - 2 * kGap;
    return available / (widest * logicalDpiX() / 25.4);
}

double PreviewPagesView::WholePageZoom() const {
    if (!FPages || FPages->Count() == 0) return FZoom;
    const PreparedPage& p = FPages->Page(qBound(0, FCurrent, FPages->Count() - 1));
    const double k = logicalDpiX() / 25.4;
    return qMin((viewport()->width() - 2 * kGap) / (p.Width * k), (viewport()->height() - 2 * kGap) / (p.Height * k));
}

QRect PreviewPagesView::pageRect(int index) const {
    const double k = pixelsPerMm();
    int top = kGap;
    for (int i = 0; i < index; ++i) top += int(std::lround(FPages->Page(i).Height * k)) + kGap;
    const PreparedPage& page = FPages->Page(index);
    const int width = int(std::lround(page.Width * k));
    // Centred on the canvas, which is at least as wide as the view.
    return QRect((FCanvas->width() - width) / 2, top, width, int(std::lround(page.Height * k)));
}

const QImage& PreviewPagesView::pageImage(int index) {
    auto it = FImages.find(index);
    if (it == FImages.end())
        it = FImages.insert(index, RenderPageImage(FPages->Page(index), logicalDpiX() * FZoom, RenderTarget::Screen));
    return *it;
}

void PreviewPagesView::relayout() {
    const QSize room = viewport()->size();
    if (!FPages || FPages->Count() == 0) {
        FCanvas->resize(room);
        return;
    }
    const double k = pixelsPerMm();
    int widest = 0, height = kGap;
    for (const PreparedPage& p : FPages->Pages()) {
        widest = qMax(widest, int(std::lround(p.Width * k)));
        height += int(std::lround(p.Height * k)) + kGap;
    }
    FCanvas->resize(qMax(room.width(), widest + 2 * kGap), qMax(room.height(), height));
    FCanvas->update();
}

void PreviewPagesView::ShowPage(int index) {
    if (!FPages || FPages->Count() == 0) return;
    index = qBound(0, index, FPages->Count() - 1);
    FSettingPage = true;
    verticalScrollBar()->setValue(pageRect(index).top() - kGap);
    FSettingPage = false;
    if (FCurrent != index) {
        FCurrent = index;
        emit CurrentPageChanged(index);
    }
}

void PreviewPagesView::Highlight(int page, const QRectF& rect) {
    FHighlightPage = rect.isEmpty() ? -1 : page;
    FHighlight = rect;
    FCanvas->update();
}

void PreviewPagesView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (FFit == Fit::PageWidth) applyZoom(PageWidthZoom());
    else if (FFit == Fit::WholePage) applyZoom(WholePageZoom());
    relayout();
    // The page in view stays in view.
    ShowPage(FCurrent);
}

void PreviewPagesView::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta != 0) SetZoom(ZoomStep(delta > 0));
    event->accept();
}

void PreviewPagesView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    if (!FSettingPage) updateCurrent();
}

void PreviewPagesView::updateCurrent() {
    if (!FPages || FPages->Count() == 0) return;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    int index = 0;
    for (int i = 0; i < FPages->Count(); ++i)
        if (pageRect(i).top() <= middle) index = i;
    if (index != FCurrent) {
        FCurrent = index;
        emit CurrentPageChanged(index);
    }
}

} // namespace jx::engine
