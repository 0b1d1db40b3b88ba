#include "tests/support/PrintedOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace jx::test {

namespace {
// cups-pdf writes to ${HOME}/PDF of the job's user as the password database
// has it, whatever HOME this process runs with (the test command sets its own).
QString printedPdfFolder() {
    const passwd* user = ::getpwuid(::getuid());
    const QString home = user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QDir::homePath();
    return home + QStringLiteral("/PDF");
}
} // namespace

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& file, bool layout) {
    QStringList arguments{file, QStringLiteral("-")};
    if (layout) arguments.prepend(QStringLiteral("-layout"));
    return RunTool(QStringLiteral("pdftotext"), arguments);
}

int PdfPageCount(const QString& file) {
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(RunTool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList PdfPageSizes(const QString& file) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("999"), file});
    QStringList sizes;
    const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"),
                                  QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

QString PdfFonts(const QString& file) { return RunTool(QStringLiteral("pdffonts"), {file}); }

bool HaveDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

QString WaitForPrintedPdf(const QString& title, const QDateTime& since) {
    const QDir folder(printedPdfFolder());
    for (int attempt = 0; attempt < 300; ++attempt) {
        for (const QFileInfo& file : folder.entryInfoList({title + QStringLiteral("*.pdf")}, QDir::Files)) {
            // cups-pdf writes the file in place: wait until it reads whole.
            if (file.lastModified() >= since.addSecs(-2) && PdfPageCount(file.filePath()) > 0)
                return file.filePath();
        }
        QThread::msleep(100);
    }
    return {};
}

PrintedPdf WaitForPrintedPdfHolding(const QStringList& expected, const QDateTime& since, bool layout) {
    PrintedPdf seen;
    const QDir folder(printedPdfFolder());
    for (int attempt = 0; attempt < 300; ++attempt) {
        for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time)) {
            if (file.lastModified() < since.addSecs(-2)) break;
            const QString text = PdfText(file.filePath(), layout);
            if (expected.isEmpty() || !text.contains(expected.front())) continue;
            seen = {file.filePath(), text};
            if (std::all_of(expected.begin(), expected.end(), [&](const QString& t) { return text.contains(t); }))
                return seen;
        }
        QThread::msleep(100);
    }
    return seen;
}

int RemovePrintedPdfs(const QString& title) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o")})
                .trimmed()
                .isEmpty())
            break;
        QThread::msleep(100);
    }
    const QDir folder(printedPdfFolder());
    const QFileInfoList files = folder.entryInfoList({title + QStringLiteral("*.pdf")}, QDir::Files);
    for (const QFileInfo& file : files) QFile::remove(file.filePath());
    return int(files.size());
}

QString UniqueTitle(const QString& prefix) {
    return prefix + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

} // namespace jx::test
