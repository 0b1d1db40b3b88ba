#include "report/engine/prepare/BandLayout.h"

#include "report/engine/TfrxMemoView.h"
#include "report/engine/prepare/TextLayout.h"

#include <algorithm>
#include <numeric>

namespace jx::engine {

namespace {

constexpr double kEpsilon = 1e-6;

bool overlapsAcross(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() - kEpsilon && b.left() < a.right() - kEpsilon;
}

// Aligned objects share the band out in their order, as docked controls
// do: left and right ones stack from their edge, width and client ones take
// the room between the stacks.
void alignAcross(BandOutput& out, double bandWidth) {
    double left = 0;
    double right = bandWidth;
    for (std::size_t i = 0; i < out.objects.size(); ++i) {
        QRectF& r = out.objects[i].Rect;
        switch (out.sources[i]->Align) {
        case frx::baLeft: r.moveLeft(left); left += r.width(); break;
        case frx::baRight: right -= r.width(); r.moveLeft(right); break;
        case frx::baCenter: r.moveLeft((bandWidth - r.width()) / 2); break;
        default: break;
        }
    }
    for (std::size_t i = 0; i < out.objects.size(); ++i) {
        const frx::TfrxAlign align = out.sources[i]->Align;
        if (align == frx::baWidth || align == frx::baClient) {
            QRectF& r = out.objects[i].Rect;
            r = QRectF(left, r.top(), std::max(0.0, right - left), r.height());
        }
    }
}

void alignDown(BandOutput& out, double bandHeight) {
    double bottom = bandHeight;
    for (std::size_t i = 0; i < out.objects.size(); ++i) {
        QRectF& r = out.objects[i].Rect;
        if (out.sources[i]->Align == frx::baBottom) {
            bottom -= r.height();
            r.moveTop(bottom);
        }
    }
    for (std::size_t i = 0; i < out.objects.size(); ++i) {
        QRectF& r = out.objects[i].Rect;
        if (out.sources[i]->Align == frx::baClient) r = QRectF(r.left(), 0, r.width(), std::max(0.0, bottom));
    }
}

} // namespace

double ArrangeBandObjects(BandOutput& out, double bandWidth, double bandHeight, bool stretched,
                          const TextMeasurer& measurer) {
    const std::size_t n = out.objects.size();
    alignAcross(out, bandWidth);

    double height = bandHeight;
    if (stretched) {
        // Designed places, after horizontal alignment; objects are taken top
        // down, so every object above one has its final place first.
        std::vector<QRectF> designed(n);
        for (std::size_t i = 0; i < n; ++i) designed[i] = out.objects[i].Rect;
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return designed[a].top() < designed[b].top(); });

        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = order[k];
            PreparedObject& o = out.objects[i];
            TfrxView* view = out.sources[i];
            if (view->ShiftMode != frx::smDontShift && view->Align != frx::baBottom && view->Align != frx::baClient) {
                double grow = 0;
                double below = designed[i].top();
                for (std::size_t m = 0; m < k; ++m) {
                    const std::size_t j = order[m];
                    if (designed[j].bottom() > designed[i].top() + kEpsilon || !overlapsAcross(designed[j], designed[i]))
                        continue;
                    const QRectF& now = out.objects[j].Rect;
                    grow = std::max(grow, now.bottom() - designed[j].bottom());
                    below = std::max(below, now.bottom());
                }
                o.Rect.moveTop(view->ShiftMode == frx::smAlways ? designed[i].top() + grow : below);
            }
            auto* stretcheable = qobject_cast<TfrxStretcheable*>(view);
            if (o.Kind == PreparedKind::Text && o.Style && stretcheable &&
                stretcheable->StretchMode == frx::smActualHeight)
                o.Rect.setHeight(measurer.HeightOf(o.Text, *o.Style, o.Rect.width()));
        }
        for (std::size_t i = 0; i < n; ++i) {
            const frx::TfrxAlign align = out.sources[i]->Align;
            if (align != frx::baBottom && align != frx::baClient)
                height = std::max(height, out.objects[i].Rect.bottom());
        }
        for (std::size_t i = 0; i < n; ++i) {
            auto* stretcheable = qobject_cast<TfrxStretcheable*>(out.sources[i]);
            if (stretcheable && stretcheable->StretchMode == frx::smMaxHeight)
                out.objects[i].Rect.setBottom(height);
        }
    }
    alignDown(out, height);
    return height;
}

BandOutput SplitBandOutput(BandOutput& out, double at, const TextMeasurer& measurer) {
    BandOutput rest;
    std::vector<PreparedObject> kept;
    double restHeight = out.height - at;
    // A split memo may need more room below the line than it had: what lay
    // under it moves down by as much.
    struct Growth {
        QRectF below; // the memo's part below the line, as designed
        double by = 0;
    };
    std::vector<Growth> growths;
    for (PreparedObject& o : out.objects) {
        const QRectF r = o.Rect;
        if (r.bottom() <= at + kEpsilon) {
            kept.push_back(std::move(o));
            continue;
        }
        if (r.top() >= at - kEpsilon) {
            o.Rect.translate(0, -at);
        } else if (o.Kind == PreparedKind::Text && o.Style && o.Style->Rotation % 360 == 0) {
            auto [first, more] = measurer.SplitText(o.Text, *o.Style, r.width(), at - r.top());
            if (!first.isEmpty()) {
                PreparedObject top = o;
                top.Text = first;
                top.Rect.setBottom(at);
                kept.push_back(std::move(top));
                o.Text = more;
                const double needed = more.isEmpty() ? 0 : measurer.HeightOf(more, *o.Style, r.width());
                o.Rect = QRectF(r.left(), 0, r.width(), std::max(r.bottom() - at, needed));
                if (needed > r.bottom() - at) growths.push_back({QRectF(r.left(), 0, r.width(), r.bottom() - at), needed - (r.bottom() - at)});
            } else {
                o.Rect.moveTop(0);
            }
        } else {
            o.Rect.moveTop(0);
        }
        restHeight = std::max(restHeight, o.Rect.bottom());
        rest.objects.push_back(std::move(o));
    }
    for (PreparedObject& o : rest.objects) {
        double by = 0;
        for (const Growth& g : growths)
            if (o.Rect.top() >= g.below.bottom() - kEpsilon && overlapsAcross(o.Rect, g.below)) by = std::max(by, g.by);
        o.Rect.translate(0, by);
        restHeight = std::max(restHeight, o.Rect.bottom());
    }
    out.objects = std::move(kept);
    out.height = at;
    rest.height = restHeight;
    return rest;
}

} // namespace jx::engine
