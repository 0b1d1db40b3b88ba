// The engine's band output: EmitBand, FillBandObjects and ShowBand.
#include "report/engine/prepare/TfrxEngine.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"

#include <algorithm>

namespace jx::engine {

namespace {

template <typename F>
void asObject(const TfrxComponent& object, F&& body) {
    try {
        body();
    } catch (const jx::Exception& e) {
        throw jx::Exception(QStringLiteral("%1：%2").arg(object.Name(), e.message()));
    }
}

bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.Font == b.Font && a.HAlign == b.HAlign && a.VAlign == b.VAlign && a.WordWrap == b.WordWrap &&
           a.Clipped == b.Clipped && a.GapX == b.GapX && a.GapY == b.GapY && a.LineSpacing == b.LineSpacing &&
           a.CharSpacing == b.CharSpacing && a.Rotation == b.Rotation;
}

// Views put back what their data step changed, even when a step failed.
struct PutBack {
    BandOutput& out;
    ~PutBack() {
        for (TfrxView* view : out.prepared) view->AfterPrint();
        out.prepared.clear();
    }
};

} // namespace

std::shared_ptr<const TextStyle> TfrxEngine::StyleOf(const TfrxCustomMemoView& memo) {
    TextStyle style;
    style.Font = memo.Font;
    style.HAlign = memo.HAlign;
    style.VAlign = memo.VAlign;
    style.WordWrap = memo.WordWrap;
    style.Clipped = memo.Clipped;
    style.GapX = memo.GapX;
    style.GapY = memo.GapY;
    style.LineSpacing = memo.LineSpacing;
    style.CharSpacing = memo.CharSpacing;
    style.Rotation = memo.Rotation;
    std::shared_ptr<const TextStyle>& cached = FStyles[&memo];
    if (!cached || !sameStyle(*cached, style)) cached = std::make_shared<const TextStyle>(std::move(style));
    return cached;
}

void TfrxEngine::AddObject(TfrxView& view, BandOutput& out) {
    PreparedObject o;
    o.Name = view.Name();
    o.Rect = QRectF(view.Left(), view.Top(), view.Width(), view.Height());
    o.Frame = view.Frame;
    o.Fill = view.Color;
    o.Printable = view.Printable;
    if (auto* memo = qobject_cast<TfrxCustomMemoView*>(&view)) {
        o.Kind = PreparedKind::Text;
        o.Text = memo->Memo();
        o.Style = StyleOf(*memo);
        if (memo->AutoWidth) o.Rect.setWidth(FMeasurer.WidthOf(o.Text, *o.Style));
    } else if (auto* picture = qobject_cast<TfrxPictureView*>(&view)) {
        o.Kind = PreparedKind::Picture;
        if (!picture->Image().isNull()) o.Picture = std::make_shared<const QImage>(picture->Image());
        o.PictureStretched = picture->Stretched;
        o.KeepAspectRatio = picture->KeepAspectRatio;
        o.Center = picture->Center;
    } else if (auto* line = qobject_cast<TfrxLineView*>(&view)) {
        o.Kind = PreparedKind::Line;
        o.Diagonal = line->Diagonal;
        o.Fill = QColor();
    } else if (auto* shape = qobject_cast<TfrxShapeView*>(&view)) {
        o.Kind = PreparedKind::Shape;
        o.Shape = shape->Shape;
        o.Curve = shape->Curve;
    } else {
        return;
    }
    out.objects.push_back(std::move(o));
    out.sources.push_back(&view);
}

void TfrxEngine::FillBandObjects(TfrxBand& band, bool Blank, BandOutput& out) {
    out.height = band.Height();
    for (TfrxComponent* child : band.Objects()) {
        auto* view = qobject_cast<TfrxView*>(child);
        if (!view) continue;
        view->BeforePrint();
        out.prepared.push_back(view);
        FireEvent(view->OnBeforePrint, view);
        if (!view->Visible()) continue;
        asObject(*view, [&] { view->GetData(); });
        FireEvent(view->OnAfterData, view);
        // A blank row shows its frames, fills and lines, but no text.
        if (Blank)
            if (auto* memo = qobject_cast<TfrxCustomMemoView*>(view)) memo->SetMemo(QString());
        AddObject(*view, out);
    }

    if (band.Stretched) {
        double bottom = band.Height();
        for (std::size_t i = 0; i < out.objects.size(); ++i) {
            PreparedObject& o = out.objects[i];
            auto* stretcheable = qobject_cast<TfrxStretcheable*>(out.sources[i]);
            if (o.Kind == PreparedKind::Text && stretcheable && stretcheable->StretchMode == frx::smActualHeight)
                o.Rect.setHeight(FMeasurer.HeightOf(o.Text, *o.Style, o.Rect.width()));
            bottom = std::max(bottom, o.Rect.bottom());
        }
        for (std::size_t i = 0; i < out.objects.size(); ++i) {
            auto* stretcheable = qobject_cast<TfrxStretcheable*>(out.sources[i]);
            if (stretcheable && stretcheable->StretchMode == frx::smMaxHeight)
                out.objects[i].Rect.setBottom(bottom);
        }
        out.height = bottom;
    }
    FireEvent(band.OnAfterCalcHeight, &band);
}

bool TfrxEngine::WantsNewPage(const TfrxBand& band) const {
    // A data band starts a new page with every row but the first of its
    // group; a group header with every group but the first.
    if (qobject_cast<const TfrxDataBand*>(&band)) return CurLine > 1;
    if (qobject_cast<const TfrxGroupHeader*>(&band)) {
        const TfrxDataBand* data = FBands ? FBands->DataBandOf(band) : nullptr;
        return !data || data->FLineThrough > 1;
    }
    return true;
}

bool TfrxEngine::EmitBand(TfrxBand& band, bool Blank) {
    if (Terminated || !FOut) return false;
    FireEvent(band.OnBeforePrint, &band);
    if (!band.Visible()) return false;

    TfrxBand* previousContext = FContext;
    FContext = &band;
    BandOutput out;
    {
        PutBack putBack{out};
        FillBandObjects(band, Blank, out);
    }
    FContext = previousContext;

    if (!FInPageBands) {
        TfrxBand* previous = FEmitting;
        FEmitting = &band;
        if (band.StartNewPage && FPageHasData && WantsNewPage(band)) NewPage();
        // A band that does not fit goes to the next page; one taller than a
        // whole page goes on a page of its own.
        if (FPageHasData && out.height > FreeSpace() + 1e-9) NewPage();
        FEmitting = previous;
        if (Terminated) return false;
    }

    FOut->Bands.push_back({band.Name(), QLatin1String(band.metaObject()->className()), FCurY, out.height, Blank});
    if (FStoreObjects) {
        // Pages of a report hold about as many objects as the page before.
        if (FOut->Objects.empty() && FPageIndex > 0)
            FOut->Objects.reserve(FPages->Page(FPageIndex - 1).Objects.size() + out.objects.size());
        const double left = FPage->LeftMargin + band.Left();
        for (PreparedObject& o : out.objects) {
            o.Rect.translate(left, FCurY);
            FOut->Objects.push_back(std::move(o));
        }
    }
    FCurY += out.height;
    if (!FInPageBands) FPageHasData = true;

    for (TfrxView* view : out.sources) FireEvent(view->OnAfterPrint, view);
    FireEvent(band.OnAfterPrint, &band);
    return true;
}

void TfrxEngine::ShowBand(TfrxBand* band) {
    if (!band || Terminated) return;
    // Child bands that name each other in a circle stop here.
    if (FShowDepth >= 32) return;
    ++FShowDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{FShowDepth};

    const bool shown = EmitBand(*band, false);
    if (TfrxChild* child = band->ChildBand(); child && child != band && (shown || band->PrintChildIfInvisible))
        ShowBand(child);
    asObject(*band, [&] { FAggregates.AddBand(*band, shown, FReport.Script()); });
}

} // namespace jx::engine
