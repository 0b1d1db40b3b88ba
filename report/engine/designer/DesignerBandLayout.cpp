/*
 * Works out where bands sit on a page in the designer. arrangePageBands sorts the lead bands by a
 * fixed rank and then by Top, puts each band's chain of Child bands straight after it, and stacks
 * everything from y = 0 at the page's content width. insertionTop chooses a provisional Top so
 * that this sort puts a new band where it belongs. kStep (0.001) moves it just above or below an
 * existing band.
 */
#include "report/engine/designer/DesignerBandLayout.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/data/AsciiCase.h"

#include <QSet>
#include <algorithm>

namespace jx::engine {

namespace {

// Place of a band class in the page's fixed order; 3 is the body between
// the page-level bands.
int rankOf(const TfrxBand& band) {
    if (qobject_cast<const TfrxReportTitle*>(&band)) return 0;
    if (qobject_cast<const TfrxPageHeader*>(&band)) return 1;
    if (qobject_cast<const TfrxColumnHeader*>(&band)) return 2;
    if (qobject_cast<const TfrxColumnFooter*>(&band)) return 4;
    if (qobject_cast<const TfrxReportSummary*>(&band)) return 5;
    if (qobject_cast<const TfrxPageFooter*>(&band)) return 6;
    // Data bands, headers, footers, group bands and child bands all rank 3.
    return 3;
}

QList<TfrxBand*> bandsOf(const TfrxReportPage& page) {
    QList<TfrxBand*> bands;
    for (TfrxComponent* c : page.Objects())
        if (auto* band = qobject_cast<TfrxBand*>(c)) bands.push_back(band);
    return bands;
}

TfrxBand* childNamed(const QList<TfrxBand*>& bands, const QString& name) {
    // An empty Child name means no child, whatever a band's own Name is.
    if (name.isEmpty()) return nullptr;
    for (TfrxBand* b : bands)
        if (qobject_cast<TfrxChild*>(b) && jx::data::sameTextAscii(b->Name(), name)) return b;
    return nullptr;
}

constexpr double kStep = 0.001;

} // namespace

void arrangePageBands(TfrxReportPage& page) {
    const QList<TfrxBand*> bands = bandsOf(page);
    // Child bands named by another band travel with it.
    QSet<TfrxBand*> followers;
    for (TfrxBand* b : bands)
        if (TfrxBand* child = childNamed(bands, b->Child); child && child != b) followers.insert(child);

    QList<TfrxBand*> leaders;
    for (TfrxBand* b : bands)
        if (!followers.contains(b)) leaders.push_back(b);
    // A stable sort keeps page order among bands of equal rank and Top.
    std::stable_sort(leaders.begin(), leaders.end(), [](TfrxBand* a, TfrxBand* b) {
        const int ra = rankOf(*a), rb = rankOf(*b);
        return ra != rb ? ra < rb : a->Top() < b->Top();
    });

    QList<TfrxBand*> ordered;
    QSet<TfrxBand*> placed;
    for (TfrxBand* leader : leaders) {
        // Walks the Child chain from each leader. The placed check stops at a band already placed,
        // so a cycle reached from a leader ends there.
        for (TfrxBand* b = leader; b && !placed.contains(b); b = childNamed(bands, b->Child)) {
            ordered.push_back(b);
            placed.insert(b);
        }
    }
    // Children in a cycle of Child names have no leader; keep them at the end.
    for (TfrxBand* b : bands)
        if (!placed.contains(b)) ordered.push_back(b);

    // Heights 10, 6, -2 and 10 give tops 0, 10, 16 and 16: a negative height takes no room.
    double y = 0;
    for (TfrxBand* b : ordered) {
        b->SetLeft(0);
        b->SetTop(y);
        b->SetWidth(page.ContentWidth());
        y += std::max(0.0, b->Height());
    }
}

double defaultBandHeight(const QMetaObject& bandClass) {
    // Data bands and their subclasses start at 6 mm, every other band at 10 mm.
    return bandClass.inherits(&TfrxDataBand::staticMetaObject) ? 6.0 : 10.0;
}

double insertionTop(const TfrxReportPage& page, const QMetaObject& bandClass) {
    const QList<TfrxBand*> bands = bandsOf(page);
    TfrxBand* lastData = nullptr;
    double bodyEnd = 0;
    for (TfrxBand* b : bands) {
        // bodyEnd is the lowest bottom edge of the body bands. With no body bands it stays 0, so a
        // new band gets Top 1.
        if (rankOf(*b) == 3) bodyEnd = std::max(bodyEnd, b->Top() + b->Height());
        // The last data band is the one with the greatest Top. A tie goes to the later one in page
        // order.
        if (qobject_cast<TfrxDataBand*>(b) && (!lastData || b->Top() >= lastData->Top())) lastData = b;
    }
    const bool header = bandClass.inherits(&TfrxHeader::staticMetaObject) ||
                        bandClass.inherits(&TfrxGroupHeader::staticMetaObject);
    const bool footer = bandClass.inherits(&TfrxFooter::staticMetaObject) ||
                        bandClass.inherits(&TfrxGroupFooter::staticMetaObject);
    // Just above the last data band, so the sort puts the header right before it.
    if (lastData && header) return lastData->Top() - kStep;
    if (lastData && footer) {
        // Below the data band and the child bands and details under it, in
        // front of any footer already there (inner footers come first).
        double top = lastData->Top() + kStep;
        for (TfrxBand* b : bands)
            if (b->Top() > lastData->Top() && rankOf(*b) == 3 && !qobject_cast<TfrxFooter*>(b) &&
                !qobject_cast<TfrxGroupFooter*>(b))
                top = std::max(top, b->Top() + kStep);
        return top;
    }
    // Anything else goes 1 mm below the lowest body band. A body band then sorts after the other
    // body bands, and rank still keeps page-level bands in their fixed places.
    return bodyEnd + 1.0;
}

} // namespace jx::engine
