#pragma once
// Sends prepared pages to a printer through QPrinter.
#include "report/engine/TfrxPrintOptions.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QList>
#include <QString>

class QWidget;
class TfrxReport;

namespace jx::engine {

// The printer that a PrintOptions printer name stands for: the system's
// default printer for "预设", an empty name and a name the system does not
// know (that one with a Warning log line). Throws when there is no default
// printer to fall back on.
QString ResolvePrinterName(const QString& printer);

// Page numbers from 1 of a page list such as "1,3-5" (spaces ignored;
// numbers beyond the last page dropped); every page for an empty text.
// Throws for a text that is no page list.
QList<int> ParsePageNumbers(const QString& text, int pageCount);

// The print job's title: the report's PrintTitle, else its file name
// without folder and extension, else the report's name, else "报表".
QString PrintJobTitle(const TfrxReport& report);

// Prints the pages as the options say, each at its own paper size. With
// ShowDialog the print dialog comes first (parent: dialogParent), and a
// cancelled dialog prints nothing and answers false. OnPrintReport fires
// when printing starts, before the pages go to the printer. Printer
// failures throw jx::Exception.
bool PrintPreparedReport(TfrxReport& report, const TfrxPreviewPages& pages, const TfrxPrintOptions& options,
                         QWidget* dialogParent = nullptr);

} // namespace jx::engine
