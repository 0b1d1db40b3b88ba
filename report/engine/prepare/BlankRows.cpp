// Blank rows of data bands: the end-of-data fill after the records and the
// group-break fill before the footers of a group whose header starts a new
// page.
#include "report/engine/prepare/TfrxEngine.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxUserDataSet.h"

namespace jx::engine {

namespace {

bool countWanted(const TfrxDataBand& band) {
    return band.AppendBlankCells == frx::abcByRecordCount && band.DataSet() && band.RowCount() > 0 &&
           band.FLineThrough <= band.RowCount();
}

} // namespace

bool TfrxEngine::EndOfDataFill(TfrxDataBand& band) {
    const double reserve = FPage->GetFooterHeight();
    if (band.AppendBlankCells == frx::abcNone) return false;
    if (band.BlankCells) return false;
    const bool bySpace = band.AppendBlankCells == frx::abcByFreeSpace && band.Height() <= FreeSpace() - reserve;
    if (!countWanted(band) && !bySpace) return false;
    if (!FinalPass) return false;
    band.Stretched = false;
    band.BlankCells = true;
    if (bySpace) {
        FillFreeSpace(band, reserve);
        return false;
    }
    // The remaining rows come from the band's counter, processed as records.
    TfrxUserDataSet* counter = band.VirtualDataSet();
    band.SetDataSet(counter);
    counter->RangeEndCount = band.RowCount() - band.FLineThrough + 1;
    counter->Initialize();
    return true;
}

void TfrxEngine::GroupBreakFill(TfrxDataBand& band, TfrxGroupHeader& group) {
    const double reserve = FPage->GetFooterHeight();
    if (!group.StartNewPage || band.AppendBlankCells == frx::abcNone || band.BlankCells) return;
    const bool bySpace = band.AppendBlankCells == frx::abcByFreeSpace && group.Height() <= FreeSpace() - reserve;
    if (!countWanted(band) && !bySpace) return;
    if (!FinalPass) return;
    band.Stretched = false;
    if (bySpace) FillFreeSpace(band, reserve);
}

void TfrxEngine::FillFreeSpace(TfrxDataBand& band, double reserve) {
    // The fill ends through the space test, so each row must use up room on
    // this page: a page without a bottom, a row without height and a row
    // that would go to a new page of its own get no blank rows.
    if (FPage->EndlessHeight || FSubreportDepth > 0 || !band.Visible() || band.Height() <= 0) return;
    while (!Terminated && band.Height() <= FreeSpace() - reserve) {
        if (band.StartNewPage && band.FLineN > 1) break;
        CurLine = band.FLineN;
        CurLineThrough = band.FLineThrough;
        const int page = FPageIndex;
        const double top = FCurY;
        if (!EmitBand(band, true)) break;
        ++band.FLineN;
        ++band.FLineThrough;
        if (page != FPageIndex || FCurY <= top) break;
    }
}

} // namespace jx::engine
