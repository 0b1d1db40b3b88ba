// Subreports: another report page's bands prepared in place on a band.
#include "report/engine/prepare/TfrxEngine.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"
#include "report/engine/views/TfrxSubreport.h"

#include <algorithm>
#include <utility>

namespace jx::engine {

namespace {

// Subreports inside subreports go this deep; a page that names itself
// stops there.
constexpr int kMaxSubreportDepth = 8;

} // namespace

bool TfrxEngine::IsSubreportPage(const TfrxReportPage& page) const {
    for (TfrxSubreport* subreport : FReport.AllObjectsOf<TfrxSubreport>())
        if (subreport->SubreportPage() == &page) return true;
    return false;
}

double TfrxEngine::PrepareSubreport(TfrxSubreport& subreport, BandOutput& out) {
    TfrxReportPage* page = subreport.SubreportPage();
    if (!page || page == FPage || FSubreportDepth >= kMaxSubreportDepth || Terminated) return 0;

    // The content is laid out on a page of its own, endless and without
    // page bands, from its top; the parent's page state comes back after.
    PreparedPage content;
    struct Saved {
        TfrxEngine& e;
        TfrxReportPage* page;
        PreparedPage* out;
        std::unique_ptr<PageBands> bands;
        double curY;
        ColumnRow columnRow;
        int pageColumn;
        double columnLeft, columnTop;
        bool pageHasData, inPageBands;
        TfrxBand* emitting;
        std::vector<KeepMark> keeps;
        ~Saved() {
            e.FPage = page;
            e.FOut = out;
            e.FBands = std::move(bands);
            e.FCurY = curY;
            e.FColumnRow = columnRow;
            e.FPageColumn = pageColumn;
            e.FColumnLeft = columnLeft;
            e.FColumnTop = columnTop;
            e.FPageHasData = pageHasData;
            e.FInPageBands = inPageBands;
            e.FEmitting = emitting;
            e.FKeeps = std::move(keeps);
            --e.FSubreportDepth;
        }
    } saved{*this,        FPage,       FOut,        std::move(FBands), FCurY,         FColumnRow,        FPageColumn,
            FColumnLeft,  FColumnTop,  FPageHasData, FInPageBands,     FEmitting,     std::move(FKeeps)};
    ++FSubreportDepth;
    FPage = page;
    FOut = &content;
    FBands = std::make_unique<PageBands>(*page);
    FCurY = 0;
    FColumnRow = {};
    FPageColumn = 1;
    FColumnLeft = FColumnTop = 0;
    FPageHasData = false;
    FInPageBands = false;
    FEmitting = nullptr;
    FKeeps.clear();

    ShowBand(FBands->Title);
    if (!Terminated) PrintDataBandRows(FBands->Masters);
    if (!Terminated) ShowBand(FBands->Summary);
    const double height = FCurY;

    // Bands were placed from the subpage's left margin.
    const QPointF at(subreport.Left() - page->LeftMargin, subreport.Top());
    for (PreparedObject& o : content.Objects) {
        o.Rect.translate(at);
        out.objects.push_back(std::move(o));
        out.sources.push_back(&subreport);
    }
    if (!subreport.PrintOnParent) out.flows = true;
    return subreport.Top() + height;
}

} // namespace jx::engine
