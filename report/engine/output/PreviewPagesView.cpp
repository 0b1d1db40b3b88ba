#include "report/engine/output/PreviewPagesView.h"

#include "report/engine/output/PageRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace jx::engine {

class PreviewPagesView::Canvas : public QWidget {
public:
    explicit Canvas(PreviewPagesView& view) : QWidget(&view), FView(view) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!FView.FPages) return;
        for (int i = 0; i < FView.FPages->Count(); ++i) {
            const QRect r = FView.pageRect(i);
            if (!r.intersects(event->rect())) continue;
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

PreviewPagesView::PreviewPagesView(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("pages"));
    FCanvas = new Canvas(*this); // owned by the scroll area
    setWidget(FCanvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter);
}

void PreviewPagesView::SetPages(const TfrxPreviewPages* pages) {
    FPages = pages;
    FImages.clear();
    FCurrent = 0;
    FHighlightPage = -1;
    relayout();
}

double PreviewPagesView::pixelsPerMm() const { return logicalDpiX() / 25.4 * FZoom; }

void PreviewPagesView::SetZoom(double zoom) {
    zoom = qBound(0.1, zoom, 10.0);
    if (qFuzzyCompare(zoom, FZoom)) return;
    const int current = FCurrent;
    FZoom = zoom;
    FImages.clear();
    relayout();
    ShowPage(current);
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
    int widest = 0;
    for (const PreparedPage& p : FPages->Pages()) widest = qMax(widest, int(std::lround(p.Width * k)));
    for (int i = 0; i < index; ++i) top += int(std::lround(FPages->Page(i).Height * k)) + kGap;
    const PreparedPage& page = FPages->Page(index);
    const int width = int(std::lround(page.Width * k));
    return QRect(kGap + (widest - width) / 2, top, width, int(std::lround(page.Height * k)));
}

const QImage& PreviewPagesView::pageImage(int index) {
    auto it = FImages.find(index);
    if (it == FImages.end())
        it = FImages.insert(index, RenderPageImage(FPages->Page(index), logicalDpiX() * FZoom, RenderTarget::Screen));
    return *it;
}

void PreviewPagesView::relayout() {
    if (!FPages || FPages->Count() == 0) {
        FCanvas->resize(1, 1);
        return;
    }
    const QRect last = pageRect(FPages->Count() - 1);
    int widest = 0;
    for (int i = 0; i < FPages->Count(); ++i) widest = qMax(widest, pageRect(i).right());
    FCanvas->resize(widest + kGap, last.bottom() + kGap);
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
    // The page in view stays in view.
    ShowPage(FCurrent);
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
