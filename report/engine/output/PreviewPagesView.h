#pragma once
// The pages of a prepared report one below the other, at a zoom, in a
// scrolling area. Pages are drawn as images of the screen's resolution
// times the zoom, made when they first come into view.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QScrollArea>

namespace jx::engine {

class PreviewPagesView : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewPagesView(QWidget* parent = nullptr);

    void SetPages(const TfrxPreviewPages* pages);
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    // The zoom at which the widest page fills the width, or a whole page the view.
    double PageWidthZoom() const;
    double WholePageZoom() const;

    int CurrentPage() const { return FCurrent; }
    void ShowPage(int index);
    // Marks a rectangle (mm) on a page, as the finder does; an empty one clears it.
    void Highlight(int page, const QRectF& rect);

signals:
    void CurrentPageChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Canvas;
    double pixelsPerMm() const;
    QRect pageRect(int index) const;
    const QImage& pageImage(int index);
    void relayout();
    void updateCurrent();

    const TfrxPreviewPages* FPages = nullptr;
    Canvas* FCanvas = nullptr;
    double FZoom = 1.0;
    int FCurrent = 0;
    bool FSettingPage = false;
    QHash<int, QImage> FImages;
    int FHighlightPage = -1;
    QRectF FHighlight;
    static constexpr int kGap = 10;
};

} // namespace jx::engine
