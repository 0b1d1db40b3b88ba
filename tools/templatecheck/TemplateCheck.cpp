#include "tools/templatecheck/TemplateCheck.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/output/PdfExport.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "report/engine/template/TemplateReader.h"
#include "tools/templatecheck/SampleData.h"
#include "tools/templatecheck/XmlCompare.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace jx::templatecheck {

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw jx::Exception(QStringLiteral("无法读取 %1：%2").arg(path, file.errorString()));
    return file.readAll();
}

// Templates of report documents call the platform functions the print
// service adds; here they answer without a web server: the first print.
void declarePlatformFunctions(TfrxReport& report) {
    report.AddFunction(QStringLiteral("function GetPrnNo(onlyid: string; rptid: string): string"));
    report.AddFunction(QStringLiteral("function SetID(onlyid: string; rptid: string; ruleid: string): string"));
    report.AddFunction(QStringLiteral("function SETIMAGEPATH(path: string): string"));
    report.OnUserFunction = [](const QString& name, QVector<jx::script::Value>&) {
        return jx::script::Value(name.compare(QLatin1String("GetPrnNo"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
                                                                                                 : QString());
    };
}

} // namespace

CheckResult CheckTemplate(const QString& file, const CheckOptions& options) {
    CheckResult result;
    result.file = file;
    QElapsedTimer timer;
    timer.start();
    TfrxReport report(nullptr);
    declarePlatformFunctions(report);
    try {
        const QByteArray bytes = readFile(file);
        jx::engine::TemplateSource source;
        source.codePage = options.codePage;
        const QString folder = QFileInfo(file).absolutePath();
        source.parent = [folder](const QString& name) {
            return readFile(QDir(folder).filePath(QFileInfo(name).fileName()));
        };
        report.Clear();
        const jx::engine::TemplateNotes notes = jx::engine::ReadTemplate(report, bytes, source);
        result.loaded = true;
        result.unknownClasses = notes.unknownClasses;
        result.unknownAttributes = notes.unknownAttributes;

        QBuffer saved;
        saved.open(QIODevice::WriteOnly);
        report.SaveToStream(saved);
        result.difference = FirstDifference(bytes, saved.data());
        result.roundTripEqual = result.difference.isEmpty();

        SampleData data(report, options.rows);
        // Nobody is there to answer dialog pages: each goes on as with OK.
        report.Engine().OnRunDialog = [](TfrxDialogPage& page) { page.SetModalResult(frxdlg::mrOk); };
        report.PrepareReport();
        result.pages = report.PreviewPages().Count();
        if (!options.pdfFolder.isEmpty()) {
            result.pdf = QDir(options.pdfFolder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
            jx::engine::ExportToPdf(report.PreviewPages(), result.pdf, QFileInfo(file).fileName());
        }
    } catch (const jx::Exception& e) {
        result.error = e.message();
    }
    result.seconds = timer.nsecsElapsed() / 1e9;
    return result;
}

QStringList TemplateFiles(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.rpt")}, QDir::Files, QDir::Name))
        files.push_back(dir.filePath(name));
    return files;
}

QString ResultLine(const CheckResult& r) {
    QString line = QFileInfo(r.file).fileName();
    if (!r.loaded) return line + QStringLiteral("  未载入：") + r.error;
    line += QStringLiteral("  已载入");
    line += r.roundTripEqual ? QStringLiteral("  往返一致") : QStringLiteral("  往返不一致（%1）").arg(r.difference);
    if (r.error.isEmpty()) line += QStringLiteral("  %1 页").arg(r.pages);
    else line += QStringLiteral("  准备失败：") + r.error;
    line += QStringLiteral("  %1 s").arg(r.seconds, 0, 'f', 3);
    const QStringList unknown = r.unknownClasses + r.unknownAttributes;
    if (!unknown.isEmpty()) line += QStringLiteral("  未用：") + unknown.join(QStringLiteral("; "));
    return line;
}

QString Summary(const std::vector<CheckResult>& results, double seconds) {
    int loaded = 0, equal = 0, pages = 0, failed = 0;
    for (const CheckResult& r : results) {
        loaded += r.loaded;
        equal += r.roundTripEqual;
        pages += r.pages;
        failed += !r.error.isEmpty();
    }
    const double perSecond = seconds > 0 ? results.size() / seconds : 0;
    return QStringLiteral("%1 个模板：%2 个载入，%3 个往返一致，%4 个失败，共 %5 页，%6 s，%7 模板/秒")
        .arg(results.size())
        .arg(loaded)
        .arg(equal)
        .arg(failed)
        .arg(pages)
        .arg(seconds, 0, 'f', 2)
        .arg(perSecond, 0, 'f', 1);
}

} // namespace jx::templatecheck
