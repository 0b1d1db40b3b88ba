#pragma once
// Reading output back: text and facts of PDF files through poppler's tools,
// and the PDFs that the CUPS PDF queue writes.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace jx::test {

// Runs a program and answers its standard output (empty when it fails).
QString RunTool(const QString& program, const QStringList& arguments);
QString PdfText(const QString& file);
int PdfPageCount(const QString& file);
// Page sizes in points, "w x h" as pdfinfo reports them, one per page.
QStringList PdfPageSizes(const QString& file);
QString PdfFonts(const QString& file);

// Whether CUPS has a default printer to print to.
bool HaveDefaultPrinter();
// The PDF that the CUPS PDF queue wrote for a job of that title (in
// $HOME/PDF), waiting for it up to 30 s; empty when none came.
QString WaitForPrintedPdf(const QString& title, const QDateTime& since);
// The PDF that the CUPS PDF queue wrote after `since` whose text holds
// `token` (for jobs whose title the test cannot choose), waiting up to 30 s;
// empty when none came.
QString WaitForPrintedPdfHolding(const QString& token, const QDateTime& since);
// Waits until the queue has no job left (up to 30 s), then removes the PDFs
// of jobs of that title; answers how many there were. (Jobs of one title
// write one file.)
int RemovePrintedPdfs(const QString& title);
// A title no other test uses ("JxPrint_1a2b3c4d").
QString UniqueTitle(const QString& prefix);

} // namespace jx::test
