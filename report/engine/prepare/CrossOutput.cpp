// The engine's output of cross tables: a table laid out once, then printed
// in pieces - rows down the pages, then the next strip of columns (or
// across first) - each piece with the headers repeated. A table kept
// together starts on a new page when that spares it a split; its
// OnAfterPrint runs once it is out. Tables named by NextCross print to the
// right of the one naming them, down the same pages.
#include "report/engine/prepare/TfrxEngine.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/crosstab/CrossPages.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <utility>

namespace jx::engine {

namespace {

constexpr double kMmPerPixel = 25.4 / 96;

// The band's tables in print order, each with those its NextCross puts
// beside it (a table is printed once, even where names run in a circle).
std::vector<std::vector<TfrxCustomCrossView*>> crossChains(const std::vector<TfrxCustomCrossView*>& crosses) {
    QSet<const TfrxCustomCrossView*> beside, taken;
    for (const TfrxCustomCrossView* cross : crosses)
        if (const TfrxCustomCrossView* next = cross->NextCrossView()) beside.insert(next);
    const auto onBand = [&](const TfrxCustomCrossView* cross) {
        return std::find(crosses.begin(), crosses.end(), cross) != crosses.end();
    };
    std::vector<std::vector<TfrxCustomCrossView*>> chains;
    for (const bool heads : {true, false})
        for (TfrxCustomCrossView* cross : crosses) {
            if (taken.contains(cross) || (heads && beside.contains(cross))) continue;
            std::vector<TfrxCustomCrossView*> chain;
            for (TfrxCustomCrossView* t = cross; t && onBand(t) && !taken.contains(t); t = t->NextCrossView()) {
                taken.insert(t);
                chain.push_back(t);
            }
            chains.push_back(std::move(chain));
        }
    return chains;
}

} // namespace

// The pages a row of tables side by side shares: where the first table
// went on each (a table beside it starts there) and the page's number.
struct TfrxEngine::CrossChain {
    struct Page {
        double top = 0;
        int number = 0;
    };
    std::map<int, Page> pages;
    bool beside = false; // the table goes down the pages of the first
};

void TfrxEngine::PrintCrossViews(TfrxBand& band, const BandOutput& out, double top, double left) {
    const auto below = [&](const TfrxCustomCrossView& cross) {
        return std::max(0.0, band.Height() - (cross.Top() + cross.Height()));
    };
    const auto chains = crossChains(out.crosses);
    if (FInPageBands && FBands && &band == FBands->Title) {
        // The title prints while the page begins, where no page can end.
        for (const auto& chain : chains) {
            const TfrxCustomCrossView& first = *chain.front();
            FTitleCrosses.push_back({chain, top + first.Top(), left + first.Left(), below(first), FCurY});
        }
        return;
    }
    // Tables of other bands go on over pages; those of page bands, where no
    // page can end, stay on theirs.
    const int bandPage = FPageIndex;
    const double bandBottom = top + out.height;
    for (const auto& chain : chains) {
        const TfrxCustomCrossView& first = *chain.front();
        // A table after one that went on to other pages starts where that
        // one ended.
        const double start = FPageIndex == bandPage ? top + first.Top() : FCurY;
        PrintCrossChain(chain, start, left + first.Left());
        // What the band holds below the table follows it.
        FCurY = FPageIndex == bandPage ? std::max(bandBottom, FCurY + below(first)) : FCurY + below(first);
        if (Terminated) break;
    }
}

void TfrxEngine::PrintTitleCrosses() {
    // Moved down by what the page printed after the title (page header and
    // column header when they follow it).
    for (const TitleCross& t : std::exchange(FTitleCrosses, {})) {
        PrintCrossChain(t.tables, t.top + std::max(0.0, FCurY - t.titleBottom), t.left);
        FCurY += t.below;
        if (Terminated) break;
    }
}

void TfrxEngine::PrintCrossChain(const std::vector<TfrxCustomCrossView*>& tables, double top, double left) {
    CrossChain chain;
    const int firstPage = FPageIndex;
    const int firstNumber = FPageNo;
    int lastPage = firstPage;
    double bottom = top;
    double x = left;
    for (TfrxCustomCrossView* cross : tables) {
        if (chain.beside) {
            // Back to where the first table began, to its right.
            FOut = &FPages->Page(firstPage);
            FPageIndex = firstPage;
            FPageNo = firstNumber;
            FCurY = top;
        }
        const double width = PrintCrossView(*cross, top, x, chain);
        if (FPageIndex > lastPage) bottom = FCurY;
        else if (FPageIndex == lastPage) bottom = std::max(bottom, FCurY);
        lastPage = std::max(lastPage, FPageIndex);
        FireEvent(cross->OnAfterPrint, cross);
        if (Terminated) break;
        x += width + cross->NextCrossGap * kMmPerPixel;
        chain.beside = true;
    }
    // On below the lowest of them on the last page.
    if (lastPage != FPageIndex) {
        FOut = &FPages->Page(lastPage);
        FPageIndex = lastPage;
        FPageNo = chain.pages[lastPage].number;
    }
    FCurY = bottom;
}

double TfrxEngine::PrintCrossView(TfrxCustomCrossView& cross, double top, double left, CrossChain& chain) {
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
    chain.pages.try_emplace(FPageIndex, CrossChain::Page{top, FPageNo});
    const auto nextPage = [&] {
        const int page = FPageIndex;
        FCurY = y;
        const auto later = chain.pages.find(FPageIndex + 1);
        if (chain.beside && later != chain.pages.end()) {
            // Beside the first table: on down the pages it went on to.
            FOut = &FPages->Page(later->first);
            FPageIndex = later->first;
            FPageNo = later->second.number;
            FCurY = later->second.top;
        } else {
            NewPage();
        }
        // Where no page can begin (page bands, subreports) the pieces go
        // one below another.
        fresh = FPageIndex != page;
        y = FCurY;
        if (fresh) chain.pages.try_emplace(FPageIndex, CrossChain::Page{FCurY, FPageNo});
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
    return strips.empty() ? 0 : CrossPieceWidth(grid, {strips.front().first, strips.front().second, 0, 0, true, true});
}

} // namespace jx::engine
