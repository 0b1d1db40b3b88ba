#pragma once
// Where bands go on a report page in the designer: stacked one below the
// other from the top of the printable area, the page-level bands in fixed
// places (title, page header, column header first; column footer, summary,
// page footer last), the data bands and their headers, footers and groups
// between them in their top-to-bottom order, each child band right below
// the band that names it.
class QMetaObject;
class TfrxReportPage;

namespace jx::engine {

// Lays the bands out (keeping their heights) and gives them the printable
// width of the page.
void arrangePageBands(TfrxReportPage& page);

// Height of a new band of that class, in mm.
double defaultBandHeight(const QMetaObject& bandClass);

// A Top for a new band of that class that makes arrangePageBands put it
// where it belongs: headers above the last data band, footers below it,
// anything else after the bands between the page-level ones.
double insertionTop(const TfrxReportPage& page, const QMetaObject& bandClass);

} // namespace jx::engine
