#pragma once
// The pages of a prepared report one below the other, at a zoom, centred on
// one backdrop in a scrolling area. Pages are drawn as images of the
// screen's resolution times the zoom, made when they first come into view.
// The zoom is either set or follows the view's size (page width, whole
// page); Ctrl+wheel steps it.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QScrollArea>

namespace jx::engine {

class PreviewPagesView : public QScrollArea {
    Q_OBJECT
public:
    enum class Fit { None, PageWidth, WholePage };

    explicit PreviewPagesView(QWidget* parent = nullptr);

    void SetPages(const TfrxPreviewPages* pages);
    double Zoom() const { return FZoom; }
    // A set zoom; the view stops following its size.
    void SetZoom(double zoom);
    // The zoom follows the view's size from now on.
    void SetFit(Fit fit);
    Fit FitMode() const { return FFit; }
    // The zoom at which the widest page fills the width, or a whole page the view.
    double PageWidthZoom() const;
    double WholePageZoom() const;
    // The next zoom step above or below the current zoom.
    double ZoomStep(bool in) const;

    int CurrentPage() const { return FCurrent; }
    void ShowPage(int index);
    // Marks a rectangle (mm) on a page, as the finder does; an empty one clears it.
    void Highlight(int page, const QRectF& rect);
    // Where a page lies on the canvas (pixels), for callers that check the layout.
    QRect PageRect(int index) const { return pageRect(index); }
    QWidget* Canvas() const;

    static constexpr double kMinZoom = 0.1, kMaxZoom = 10.0;
    static const QList<double>& ZoomSteps();

signals:
    void CurrentPageChanged(int index);
    void ZoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class PagesCanvas;
    double pixelsPerMm() const;
    QRect pageRect(int index) const;
    const QImage& pageImage(int index);
    void applyZoom(double zoom);
    void relayout();
    void updateCurrent();

    const TfrxPreviewPages* FPages = nullptr;
    PagesCanvas* FCanvas = nullptr;
    double FZoom = 1.0;
    Fit FFit = Fit::None;
    int FCurrent = 0;
    bool FSettingPage = false;
    QHash<int, QImage> FImages;
    int FHighlightPage = -1;
    QRectF FHighlight;
    static constexpr int kGap = 10;
};

} // namespace jx::engine
