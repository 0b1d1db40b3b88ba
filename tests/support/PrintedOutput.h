#pragma once
// Reading output back: text and facts of PDF files through poppler's tools,
// and the PDFs that the CUPS PDF queue writes.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace jx::test {

// Runs a program and answers its standard output (empty when it fails).
QString RunTool(const QString& program, const QStringList& arguments);
// The PDF's text; `layout` keeps the page's columns.
QString PdfText(const QString& file, bool layout = false);
int PdfPageCount(const QString& file);
// Page sizes in points, "w x h" as pdfinfo reports them, one per page.
QStringList PdfPageSizes(const QString& file);
QString PdfFonts(const QString& file);

// Whether CUPS has a default printer to print to.
bool HaveDefaultPrinter();
// The PDF that the CUPS PDF queue wrote for a job of that title (in
// $HOME/PDF), waiting for it up to 30 s; empty when none came.
QString WaitForPrintedPdf(const QString& title, const QDateTime& since);
// A PDF that the CUPS PDF queue wrote after `since` whose text holds every
// text of `expected` (for jobs whose title the test cannot choose), waiting
// up to 30 s: cups-pdf writes it a moment after the job is queued, and while
// the test reads. When none holds them all: the last one seen holding the
// first text (so a failure shows what was printed), else nothing.
struct PrintedPdf {
    QString path;
    QString text;
};
PrintedPdf WaitForPrintedPdfHolding(const QStringList& expected, const QDateTime& since, bool layout = false);
// Waits until the queue has no job left (up to 30 s), then removes the PDFs
// of jobs of that title; answers how many there were (the queue writes a
// file per job).
int RemovePrintedPdfs(const QString& title);
// A title no other test uses ("JxPrint_1a2b3c4d").
QString UniqueTitle(const QString& prefix);

} // namespace jx::test
