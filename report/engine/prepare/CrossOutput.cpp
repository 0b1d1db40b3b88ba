// The engine's output of cross tables: a table laid out once, then printed
// in pieces - rows down the pages, then the next strip of columns (or
// across first) - each piece with the headers repeated. A table kept
// together starts on a new page when that spares it a split; its
// OnAfterPrint runs once it is out.
#include "report/engine/prepare/TfrxEngine.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/crosstab/CrossPages.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"

#include <algorithm>
#include <utility>

namespace jx::engine {

void TfrxEngine::PrintCrossViews(TfrxBand& band, const BandOutput& out, double top, double left) {
    const auto below = [&](const TfrxCustomCrossView& cross) {
        return std::max(0.0, band.Height() - (cross.Top() + cross.Height()));
    };
    if (FInPageBands && FBands && &band == FBands->Title) {
        // The title prints while the page begins, where no page can end.
        for (TfrxCustomCrossView* cross : out.crosses)
            FTitleCrosses.push_back({cross, top + cross->Top(), left + cross->Left(), below(*cross), FCurY});
        return;
    }
    // Tables of other bands go on over pages; those of page bands, where no
    // page can end, stay on theirs.
    const int bandPage = FPageIndex;
    const double bandBottom = top + out.height;
    for (TfrxCustomCrossView* cross : out.crosses) {
        // A table after one that went on to other pages starts where that
        // one ended.
        const double start = FPageIndex == bandPage ? top + cross->Top() : FCurY;
        PrintCrossView(*cross, start, left + cross->Left());
        // What the band holds below the table follows it.
        FCurY = FPageIndex == bandPage ? std::max(bandBottom, FCurY + below(*cross)) : FCurY + below(*cross);
        FireEvent(cross->OnAfterPrint, cross);
    }
}

void TfrxEngine::PrintTitleCrosses() {
    // Moved down by what the page printed after the title (page header and
    // column header when they follow it).
    for (const TitleCross& t : std::exchange(FTitleCrosses, {})) {
        PrintCrossView(*t.cross, t.top + std::max(0.0, FCurY - t.titleBottom), t.left);
        FCurY += t.below;
        FireEvent(t.cross->OnAfterPrint, t.cross);
        if (Terminated) break;
    }
}

void TfrxEngine::PrintCrossView(TfrxCustomCrossView& cross, double top, double left) {
    CrossGrid grid;
    try {
        grid = cross.LayOut(FMeasurer);
    } catch (const jx::Exception& e) {
        throw jx::Exception(QStringLiteral("%1：%2").arg(cross.Name(), e.message()));
    }
    const bool repeat = cross.RepeatHeaders;
    const auto strips = CrossColumnStrips(grid, FPage->PaperWidth - FPage->RightMargin - left, repeat);
    double y = top;
    bool fresh = false; // y is the top of a page begun for this table
    const auto nextPage = [&] {
        const int page = FPageIndex;
        FCurY = y;
        NewPage();
        // Where no page can begin (page bands, subreports) the pieces go
        // one below another.
        fresh = FPageIndex != page;
        y = FCurY;
    };
    const auto room = [&] { return FreeSpace() + FCurY - y; };
    const auto place = [&](const CrossPiece& piece) {
        if (FStoreObjects) {
            std::vector<PreparedObject> objects;
            EmitCrossPiece(grid, piece, QPointF(left, y), cross.Name(), objects);
            FOut->Objects.insert(FOut->Objects.end(), std::make_move_iterator(objects.begin()),
                                 std::make_move_iterator(objects.end()));
        }
        y += CrossPieceHeight(grid, piece);
        FCurY = y;
        FPageHasData = true;
        fresh = false;
    };
    // Rows from `row` that fit here with the headers the piece shows; where
    // none fits a new page is begun, and a new page takes at least one.
    const auto rowsHere = [&](int row, bool columnHeaders) {
        if (row >= grid.Rows()) return 0;
        int n = CrossRowsFitting(grid, row, room(), columnHeaders);
        if (n == 0 && !fresh) {
            nextPage();
            n = CrossRowsFitting(grid, row, room(), columnHeaders);
        }
        return std::max(n, 1);
    };

    if (cross.KeepTogether && !strips.empty()) {
        // Room on a page of its own: the page less its header and the
        // footers it keeps room for.
        const bool header = FBands && FBands->PageHeader && FBands->PageHeader->Visible();
        const double pageRoom = FPage->PaperHeight - FPage->BottomMargin - FPageFooterReserve - FColumnFooterReserve -
                                FPage->TopMargin - (header ? FBands->PageHeader->Height() : 0);
        const double height =
            CrossPieceHeight(grid, {strips.front().first, strips.front().second, grid.HeaderRows, grid.Rows(), true, true});
        if (height > room() + 1e-9 && height <= pageRoom + 1e-9) nextPage();
    }
    if (cross.DownThenAcross) {
        for (std::size_t s = 0; s < strips.size() && !Terminated; ++s) {
            if (s > 0) nextPage();
            int row = grid.HeaderRows;
            bool firstBlock = true;
            do {
                const bool columnHeaders = firstBlock || repeat;
                const int n = rowsHere(row, columnHeaders);
                place({strips[s].first, strips[s].second, row, row + n, s == 0 || repeat, columnHeaders});
                row += n;
                firstBlock = false;
                if (row < grid.Rows()) nextPage();
            } while (row < grid.Rows() && !Terminated);
        }
    } else {
        int row = grid.HeaderRows;
        bool firstBlock = true;
        do {
            const bool columnHeaders = firstBlock || repeat;
            const int n = rowsHere(row, columnHeaders);
            for (std::size_t s = 0; s < strips.size() && !Terminated; ++s) {
                if (s > 0) nextPage();
                place({strips[s].first, strips[s].second, row, row + n, s == 0 || repeat, columnHeaders});
            }
            row += n;
            firstBlock = false;
            if (row < grid.Rows()) nextPage();
        } while (row < grid.Rows() && !Terminated);
    }
    FCurY = y;
}

} // namespace jx::engine
