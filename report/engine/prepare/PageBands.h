#pragma once
// The bands of a report page as the engine runs them: the page-level bands
// and, for every data band, its header, footer, groups and detail bands.
//
// Bands are taken top to bottom. A header and the group headers above a data
// band belong to it (outermost group first); a data band of a deeper level
// (master 1, detail 2, subdetail 3) below a data band is its detail; a
// footer belongs to the innermost data band above it that has none yet, a
// group footer to the innermost group above it that has none yet. Child
// bands print only through the band that names them.
#include "report/engine/TfrxBands.h"

#include <QHash>
#include <QList>
#include <vector>

class TfrxReportPage;

namespace jx::engine {

struct GroupLink {
    TfrxGroupHeader* Header = nullptr;
    TfrxGroupFooter* Footer = nullptr;
};

struct DataBandLinks {
    TfrxHeader* Header = nullptr;
    TfrxFooter* Footer = nullptr;
    std::vector<GroupLink> Groups; // outermost first
    QList<TfrxDataBand*> SubBands; // detail bands, in order
};

class PageBands {
public:
    explicit PageBands(const TfrxReportPage& page);

    TfrxReportTitle* Title = nullptr;
    TfrxReportSummary* Summary = nullptr;
    TfrxPageHeader* PageHeader = nullptr;
    TfrxPageFooter* PageFooter = nullptr;
    TfrxColumnHeader* ColumnHeader = nullptr;
    TfrxColumnFooter* ColumnFooter = nullptr;
    TfrxOverlay* Overlay = nullptr;
    // The data bands of the first level, top to bottom.
    QList<TfrxDataBand*> Masters;

    const DataBandLinks& LinksOf(const TfrxDataBand& band) const;
    // The data band a header, footer, group header or group footer belongs
    // to; the band itself for a data band; for a child band that of the
    // band that prints it. Null for the others.
    TfrxDataBand* DataBandOf(const TfrxBand& band) const;
    // The band whose Child names this child band, or null.
    TfrxBand* ParentOf(const TfrxChild& child) const;

private:
    QHash<const TfrxDataBand*, DataBandLinks> FLinks;
    QHash<const TfrxBand*, TfrxDataBand*> FOwners;
    QHash<const TfrxChild*, TfrxBand*> FChildParents;
    DataBandLinks FNone;
};

// Level of a data band: master 1, detail 2, subdetail 3.
int DataBandLevel(const TfrxDataBand& band);

} // namespace jx::engine
