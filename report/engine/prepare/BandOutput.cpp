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
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/prepare/BandLayout.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"
#include "report/engine/views/TfrxSubreport.h"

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
           a.CharSpacing == b.CharSpacing && a.Rotation == b.Rotation && a.Underlines == b.Underlines &&
           a.Html == b.Html && a.ParagraphGap == b.ParagraphGap;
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

struct TfrxEngine::LentOutput {
    explicit LentOutput(TfrxEngine& engine) : engine(engine) {
        if (engine.FSpareOutputs.empty()) {
            out = std::make_unique<BandOutput>();
        } else {
            out = std::move(engine.FSpareOutputs.back());
            engine.FSpareOutputs.pop_back();
        }
    }
    ~LentOutput() {
        out->Reset();
        engine.FSpareOutputs.push_back(std::move(out));
    }
    LentOutput(const LentOutput&) = delete;
    LentOutput& operator=(const LentOutput&) = delete;

    TfrxEngine& engine;
    std::unique_ptr<BandOutput> out;
};

std::shared_ptr<const TextStyle> TfrxEngine::StyleOf(const TfrxCustomMemoView& memo, const TfrxHighlight* highlight) {
    TextStyle style = MemoTextStyle(memo);
    if (highlight) style.Font = highlight->Font;
    std::shared_ptr<const TextStyle>& cached = (highlight ? FHighlightStyles : FStyles)[&memo];
    if (!cached || !sameStyle(*cached, style)) cached = std::make_shared<const TextStyle>(std::move(style));
    return cached;
}

void TfrxEngine::AddObject(TfrxView& view, BandOutput& out, const TfrxHighlight* highlight) {
    // Made in place; a view that gives no object takes it back.
    PreparedObject& o = out.objects.emplace_back();
    struct Unless {
        BandOutput& out;
        bool added = false;
        ~Unless() {
            if (!added) out.objects.pop_back();
        }
    } unless{out};
    o.Name = view.Name();
    o.Rect = QRectF(view.Left(), view.Top(), view.Width(), view.Height());
    o.Frame = view.Frame;
    o.Fill = view.Color;
    o.AreaFill = view.PaintedFill();
    o.Printable = view.Printable;
    if (auto* memo = qobject_cast<TfrxCustomMemoView*>(&view)) {
        o.Kind = PreparedKind::Text;
        o.Text = memo->Memo();
        o.Style = StyleOf(*memo, highlight && highlight->ApplyFont ? highlight : nullptr);
        if (highlight && highlight->ApplyFill) {
            o.Fill = highlight->Color;
            o.AreaFill = memo->HighlightFill(*highlight);
        }
        if (highlight && highlight->ApplyFrame) o.Frame = highlight->Frame;
        if (memo->AutoWidth) o.Rect.setWidth(FMeasurer.WidthOf(o.Text, *o.Style));
    } else if (auto* picture = qobject_cast<TfrxPictureView*>(&view)) {
        o.Kind = PreparedKind::Picture;
        o.Picture = picture->PrintedImage();
        o.PictureStretched = picture->Stretched;
        o.KeepAspectRatio = picture->KeepAspectRatio;
        o.Center = picture->Center;
    } else if (auto* line = qobject_cast<TfrxLineView*>(&view)) {
        o.Kind = PreparedKind::Line;
        o.Diagonal = line->Diagonal;
        o.Drawing = line->Drawing();
        o.Fill = QColor();
        o.AreaFill = nullptr;
    } else if (auto* shape = qobject_cast<TfrxShapeView*>(&view)) {
        o.Kind = PreparedKind::Shape;
        o.Shape = shape->Shape;
        o.Curve = shape->Curve;
    } else if (auto* cross = qobject_cast<TfrxCustomCrossView*>(&view)) {
        out.crosses.push_back(cross);
        return;
    } else if (auto drawing = view.Drawing()) {
        o.Kind = PreparedKind::Drawing;
        o.Drawing = std::move(drawing);
    } else {
        return;
    }
    out.sources.push_back(&view);
    unless.added = true;
}

const TfrxHighlight* TfrxEngine::Highlighted(TfrxCustomMemoView& memo, TfrxBand& band) {
    const auto holds = [&](const TfrxHighlight& h) {
        if (!h.IsActive()) return false;
        const jx::script::Value v = Calc(h.Condition, &band);
        return !v.isNull() && v.toBool();
    };
    if (memo.Highlights.isEmpty()) return holds(memo.Highlight) ? &memo.Highlight : nullptr;
    for (const TfrxHighlight& h : memo.Highlights)
        if (holds(h)) return &h;
    return nullptr;
}

void TfrxEngine::FlowOver(TfrxCustomMemoView& memo, const TfrxHighlight* highlight) {
    auto* next = qobject_cast<TfrxCustomMemoView*>(FReport.FindObject(memo.FlowTo));
    if (!next || next == &memo) return;
    const std::shared_ptr<const TextStyle> style = StyleOf(memo, highlight && highlight->ApplyFont ? highlight : nullptr);
    auto [fits, rest] = FMeasurer.SplitText(memo.Memo(), *style, memo.Width(), memo.Height());
    if (!rest.isEmpty()) memo.SetMemo(fits);
    // Nothing over leaves the next memo empty rather than with its own text.
    next->TakeFlowedText(rest);
}

double TfrxEngine::ColumnWidthOf(const TfrxDataBand& band) {
    if (band.ColumnWidth > 0) return band.ColumnWidth;
    const int columns = std::max(1, band.Columns);
    return (band.Width() - band.ColumnGap * (columns - 1)) / columns;
}

void TfrxEngine::FillBandObjects(TfrxBand& band, bool Blank, BandOutput& out) {
    if (qobject_cast<TfrxGroupHeader*>(&band)) FLastTexts.clear();
    double subreportBottom = 0;
    // A shared copy of the list, not a new one: events may add or drop views.
    const QObjectList children = band.children();
    for (QObject* child : children) {
        auto* view = qobject_cast<TfrxView*>(child);
        if (!view) continue;
        view->BeforePrint();
        out.prepared.push_back(view);
        FireEvent(view->OnBeforePrint, view);
        if (!view->Visible()) continue;
        if (auto* subreport = qobject_cast<TfrxSubreport*>(view)) {
            // A blank row has no subreport content.
            if (!Blank) subreportBottom = std::max(subreportBottom, PrepareSubreport(*subreport, out));
            continue;
        }
        asObject(*view, [&] { view->GetData(); });
        auto* memo = qobject_cast<TfrxCustomMemoView*>(view);
        struct Current {
            TfrxCustomMemoView*& slot;
            ~Current() { slot = nullptr; }
        } current{FCurrentMemo};
        FCurrentMemo = memo;
        FireEvent(view->OnAfterData, view);
        const TfrxHighlight* highlight = nullptr;
        if (memo) {
            // A blank row shows its frames, fills and lines, but no text.
            if (Blank) memo->SetMemo(QString());
            highlight = Highlighted(*memo, band);
            if (highlight && !highlight->Visible) continue;
            if (!memo->FlowTo.isEmpty()) FlowOver(*memo, highlight);
        }
        AddObject(*view, out, highlight);
        // A value repeated from the memo's last output prints empty; each
        // page and each new group shows it again.
        const frx::TfrxDuplicateMerge duplicates =
            memo && memo->Duplicates == frx::dmShow && memo->SuppressRepeated ? frx::dmClear
            : memo                                                            ? memo->Duplicates
                                                                              : frx::dmShow;
        if (duplicates != frx::dmShow && !out.objects.empty() && out.sources.back() == view) {
            PreparedObject& o = out.objects.back();
            o.SuppressRepeated = true;
            out.repeats.push_back({out.objects.size() - 1, o.Text, duplicates});
            if (auto last = FLastTexts.constFind(o.Name); last != FLastTexts.constEnd() && *last == o.Text)
                o.Repeated = std::exchange(o.Text, QString());
        }
    }
    // Objects of a band printed in columns align within one column.
    auto* data = qobject_cast<TfrxDataBand*>(&band);
    const double width = data && data->Columns > 1 ? ColumnWidthOf(*data) : band.Width();
    out.height = ArrangeBandObjects(out, width, band.Height(), band.Stretched, FMeasurer);
    // The band grows to hold what its subreports printed.
    for (std::size_t i = 0; i < out.objects.size(); ++i)
        if (qobject_cast<TfrxSubreport*>(out.sources[i]))
            subreportBottom = std::max(subreportBottom, out.objects[i].Rect.bottom());
    out.height = std::max(out.height, subreportBottom);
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

void TfrxEngine::PlaceBand(TfrxBand& band, BandOutput& out, bool Blank, double left, int column) {
    // Pages of a report hold about as many bands and objects as the page
    // before.
    if (FOut->Bands.empty() && FPageIndex > 0) FOut->Bands.reserve(FPages->Page(FPageIndex - 1).Bands.size() + 1);
    const QMetaObject* meta = band.metaObject();
    auto className = FClassNames.constFind(meta);
    if (className == FClassNames.constEnd())
        className = FClassNames.insert(meta, QString::fromLatin1(meta->className()));
    FOut->Bands.push_back({band.Name(), *className, FCurY, out.height, Blank, left, column});
    if (!FStoreObjects) return;
    if (FOut->Objects.empty() && FPageIndex > 0)
        FOut->Objects.reserve(FPages->Page(FPageIndex - 1).Objects.size() + out.objects.size());
    if (band.Color.isValid() || band.PaintedFill()) {
        // The band's background goes under its objects.
        PreparedObject o;
        o.Kind = PreparedKind::Background;
        o.Name = band.Name();
        auto* data = qobject_cast<TfrxDataBand*>(&band);
        const double width = data && data->Columns > 1 && !FInPageBands ? ColumnWidthOf(*data) : band.Width();
        o.Rect = QRectF(left, FCurY, width, out.height);
        o.Fill = band.Color;
        o.AreaFill = band.PaintedFill();
        FOut->Objects.push_back(std::move(o));
    }
    // Repeats that go or join the output above are left out.
    std::vector<bool> joined;
    for (const BandOutput::Repeat& r : out.repeats) {
        if (r.object >= out.objects.size() || (r.mode != frx::dmHide && r.mode != frx::dmMerge)) continue;
        if (joined.empty()) joined.resize(out.objects.size());
        joined[r.object] = LeaveOutRepeat(out.objects[r.object], r.mode, left);
    }
    for (std::size_t i = 0; i < out.objects.size(); ++i) {
        if (!joined.empty() && joined[i]) continue;
        PreparedObject& o = out.objects[i];
        o.Rect.translate(left, FCurY);
        FOut->Objects.push_back(std::move(o));
    }
    out.objects.clear();
}

bool TfrxEngine::LeaveOutRepeat(const PreparedObject& o, frx::TfrxDuplicateMerge mode, double left) {
    // Left empty as a repeat (a break shows the value again).
    if (!o.Text.isEmpty() || o.Repeated.isEmpty()) return false;
    if (mode == frx::dmHide) return true;
    // The memo's last output on this page (a page or a group starts anew)
    // reaches down over this one, unless it went to another column.
    const QRectF here = o.Rect.translated(left, FCurY);
    for (auto it = FOut->Objects.rbegin(); it != FOut->Objects.rend(); ++it) {
        if (it->Name != o.Name) continue;
        constexpr double kNear = 0.01; // mm
        if (std::abs(it->Rect.left() - here.left()) > kNear || it->Rect.top() >= here.top()) return false;
        it->Rect.setBottom(here.bottom());
        return true;
    }
    return false;
}

void TfrxEngine::SplitAcrossBreaks(TfrxBand& band, bool Blank, BandOutput& out) {
    // Each piece fills the room left; a page without room for a line's
    // worth first breaks. What cannot get smaller (an object taller than a
    // page) ends up whole on a page of its own.
    constexpr double kLeast = 2;
    while (!Terminated && out.height > FreeSpace() + 1e-9) {
        const double room = FreeSpace();
        if (room < kLeast) {
            if (!FPageHasData) return;
            BreakForSpace();
            continue;
        }
        const double whole = out.height;
        BandOutput rest = SplitBandOutput(out, room, FMeasurer);
        if (out.objects.empty() && rest.height >= whole - 1e-9 && !FPageHasData) {
            // Nothing fitted into a whole page: keep the band in one piece.
            out.objects.insert(out.objects.end(), std::make_move_iterator(rest.objects.begin()),
                               std::make_move_iterator(rest.objects.end()));
            out.height += rest.height;
            return;
        }
        PlaceBand(band, out, Blank, FPage->LeftMargin + FColumnLeft + band.Left(), FPageColumn);
        FCurY += out.height;
        FPageHasData = true;
        BreakForSpace();
        rest.sources = std::move(out.sources);
        out = std::move(rest);
    }
}

bool TfrxEngine::EmitBand(TfrxBand& band, bool Blank) {
    if (Terminated || !FOut) return false;
    FireEvent(band.OnBeforePrint, &band);
    if (!band.Visible()) return false;

    TfrxBand* previousContext = FContext;
    FContext = &band;
    LentOutput lent(*this);
    BandOutput& out = *lent.out;
    {
        PutBack putBack{out};
        FillBandObjects(band, Blank, out);
    }
    FContext = previousContext;

    // Side-by-side columns of a data band: the next column of the row being
    // filled starts at the row's top; any other band closes the row.
    auto* data = qobject_cast<TfrxDataBand*>(&band);
    const int columns = data && !FInPageBands ? data->Columns : 0;
    bool sideBySide = false;
    bool split = false;
    const int pageBefore = FPageIndex;
    const int columnBefore = FPageColumn;
    if (!FInPageBands) {
        sideBySide = columns > 1 && FColumnRow.band == data && FColumnRow.page == FPageIndex &&
                     FColumnRow.column < columns;
        if (!sideBySide) FColumnRow.band = nullptr;
        TfrxBand* previous = FEmitting;
        FEmitting = &band;
        if (band.StartNewPage && FPageHasData && WantsNewPage(band)) {
            // A group that starts its page may count pages from 1 again.
            if (auto* group = qobject_cast<TfrxGroupHeader*>(&band); group && group->ResetPageNumbers)
                FResetPageNumber = true;
            NewPage();
            FResetPageNumber = false;
            sideBySide = false;
        }
        if (sideBySide) FCurY = FColumnRow.top;
        // A band that may split prints what fits and goes on after the
        // break; others that do not fit go to the next column or page, and
        // one taller than a whole page goes on a page of its own.
        if ((band.AllowSplit || out.flows) && columns <= 1 && out.height > FreeSpace() + 1e-9) {
            split = true;
            SplitAcrossBreaks(band, Blank, out);
        } else if (FPageHasData && out.height > FreeSpace() + 1e-9) {
            if (sideBySide) FCurY = FColumnRow.top + FColumnRow.height;
            sideBySide = false;
            FColumnRow.band = nullptr;
            BreakForSpace();
        }
        FEmitting = previous;
        if (Terminated) return false;
        // After a break a repeat shows again, unless a block that moved
        // along has shown it on the new page already.
        if (!split && (FPageIndex != pageBefore || FPageColumn != columnBefore))
            for (const BandOutput::Repeat& r : out.repeats)
                if (!FLastTexts.contains(out.objects[r.object].Name)) out.objects[r.object].Text = r.text;
    }
    for (const BandOutput::Repeat& r : out.repeats) FLastTexts.insert(out.objects[r.object].Name, r.text);

    // Page bands print while the column offset is 0; column headers,
    // footers and reprinted headers go to the current column.
    double left = FPage->LeftMargin + FColumnLeft + band.Left();
    int column = 1;
    if (columns > 1) {
        column = sideBySide ? FColumnRow.column + 1 : 1;
        left += (column - 1) * (ColumnWidthOf(*data) + data->ColumnGap);
    } else if (!FInPageBands) {
        column = FPageColumn;
    }
    const double top = FCurY;
    PlaceBand(band, out, Blank, left, column);
    if (columns > 1) {
        const double height = sideBySide ? std::max(FColumnRow.height, out.height) : out.height;
        const double top = sideBySide ? FColumnRow.top : FCurY;
        FColumnRow = {data, column, top, height, FPageIndex};
        FCurY = top + height;
    } else {
        FCurY += out.height;
    }
    if (!FInPageBands) FPageHasData = true;
    if (!out.crosses.empty()) PrintCrossViews(band, out, top, left);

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

    TfrxChild* child = band->ChildBand();
    if (child == band) child = nullptr;
    const int keep = band->KeepChild && child && !FInPageBands ? BeginKeep() : -1;
    const bool shown = EmitBand(*band, false);
    if (child && (shown || band->PrintChildIfInvisible)) ShowBand(child);
    EndKeep(keep);
    asObject(*band, [&] { FAggregates.AddBand(*band, shown, FReport.Script()); });
}

} // namespace jx::engine
