#include "report/engine/output/ReportPrinter.h"

#include "platform/core/Exception.h"
#include "platform/log/Logger.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/output/PageLayoutOf.h"
#include "report/engine/output/PageRenderer.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace jx::engine {

QString ResolvePrinterName(const QString& printer) {
    const QString name = printer.trimmed();
    const bool known = !name.isEmpty() && name != TfrxPrintOptions::defaultPrinterName() &&
                       !QPrinterInfo::printerInfo(name).isNull();
    if (known) return name;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw jx::Exception(QStringLiteral("没有默认打印机"));
    // Templates name the printers of the machine that made them; elsewhere
    // the job still prints, on the default printer.
    if (!name.isEmpty() && name != TfrxPrintOptions::defaultPrinterName())
        jx::log::PostLog(jx::log::Level::Warning,
                         QStringLiteral("找不到打印机 %1，改用默认打印机 %2").arg(name, info.printerName()));
    return info.printerName();
}

QList<int> ParsePageNumbers(const QString& text, int pageCount) {
    QList<int> pages;
    QString list = text;
    list.remove(QLatin1Char(' '));
    if (list.isEmpty()) {
        for (int i = 1; i <= pageCount; ++i) pages << i;
        return pages;
    }
    static const QRegularExpression part(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = part.match(item);
        if (!m.hasMatch()) throw jx::Exception(QStringLiteral("页码“%1”无效").arg(text));
        const int from = m.captured(1).toInt();
        const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        if (from < 1 || to < from) throw jx::Exception(QStringLiteral("页码“%1”无效").arg(text));
        for (int p = from; p <= to && p <= pageCount; ++p) pages << p;
    }
    return pages;
}

QString PrintJobTitle(const TfrxReport& report) {
    if (!report.PrintTitle.trimmed().isEmpty()) return report.PrintTitle.trimmed();
    if (!report.FileName.isEmpty()) return QFileInfo(report.FileName).completeBaseName();
    if (!report.Name().isEmpty()) return report.Name();
    return QStringLiteral("报表");
}

namespace {

// Qt's CUPS print engine takes job options as name, value pairs under this
// key (the one its print dialog fills); other engines ignore it.
constexpr auto kCupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void addCupsJobOption(QPrinter& printer, const QString& name, const QString& value) {
    QStringList options = printer.printEngine()->property(kCupsJobOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == name) return;
    options << name << value;
    printer.printEngine()->setProperty(kCupsJobOptions, options);
}

} // namespace

bool PrintPreparedReport(TfrxReport& report, const TfrxPreviewPages& pages, const TfrxPrintOptions& options,
                         QWidget* dialogParent) {
    if (pages.Count() == 0) return false;
    // The print dialog and the print event (a box, a server's answer) run the
    // event loop; the report and its pages may go meanwhile.
    const QPointer<TfrxReport> alive(&report);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(ResolvePrinterName(options.Printer));
    printer.setDocName(PrintJobTitle(report));
    printer.setFullPage(true);
    printer.setPageLayout(PageLayoutOf(pages.Page(0)));

    QList<int> numbers = ParsePageNumbers(options.PageNumbers, pages.Count());
    int copies = qMax(1, options.Copies);
    bool collate = options.Collate;
    if (options.ShowDialog) {
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setMinMax(1, pages.Count());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted) return false;
        StillOpen(alive);
        if (printer.printRange() == QPrinter::PageRange) {
            numbers.clear();
            for (int p = qMax(1, printer.fromPage()); p <= qMin(pages.Count(), printer.toPage()); ++p) numbers << p;
        }
        copies = qMax(1, printer.copyCount());
        collate = printer.collateCopies();
    }
    if (numbers.isEmpty()) return false;
    // Copies are laid out here, in the order asked: queues that leave copies
    // to the device (the PDF queue among them) would otherwise print one.
    printer.setCopyCount(1);
    QList<int> sequence;
    for (int copy = 0; collate && copy < copies; ++copy) sequence += numbers;
    for (int number : numbers)
        for (int copy = 0; !collate && copy < copies; ++copy) sequence << number;

    // A queue that turns the pages into PostScript (as the PDF queue does)
    // keeps their text as text with this renderer, so printed PDFs stay
    // searchable, Chinese included.
    addCupsJobOption(printer, QStringLiteral("pdftops-renderer"), QStringLiteral("pdftocairo"));

    if (report.OnPrintReport) report.OnPrintReport(&report);
    StillOpen(alive);

    printer.setPageLayout(PageLayoutOf(pages.Page(numbers.front() - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw jx::Exception(QStringLiteral("无法在打印机 %1 上打印").arg(printer.printerName()));
    const double k = printer.resolution() / 25.4;
    bool first = true;
    for (int number : sequence) {
        const PreparedPage& page = pages.Page(number - 1);
        if (!first) {
            printer.setPageLayout(PageLayoutOf(page));
            printer.newPage();
        }
        first = false;
        DrawPreparedPage(painter, page, k, RenderTarget::Output);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw jx::Exception(QStringLiteral("打印机 %1 打印失败").arg(printer.printerName()));
    return true;
}

} // namespace jx::engine
