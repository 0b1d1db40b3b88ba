// Templates per second through the check program's steps (load, save and
// compare, prepare with 20 generated rows, PDF), and through load + save
// alone, each against a bare QXmlStreamReader pass over the same files in
// the same run. Usage: templatecheck_bench [FOLDER] [seconds per figure]
#include "report/engine/TfrxReport.h"
#include "report/engine/template/TemplateReader.h"
#include "tools/templatecheck/TemplateCheck.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <functional>

namespace {

// Runs `pass` (one pass over all files) until `seconds` have gone; answers
// templates per second.
double rate(const std::function<void()>& pass, int files, double seconds) {
    QElapsedTimer timer;
    timer.start();
    long passes = 0;
    do {
        pass();
        ++passes;
    } while (timer.nsecsElapsed() < seconds * 1e9);
    return passes * files / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(JX_FR3_FIXTURES);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    const QStringList files = jx::templatecheck::TemplateFiles(folder);
    std::vector<QByteArray> bytes;
    for (const QString& f : files) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        bytes.push_back(file.readAll());
    }
    QTemporaryDir pdfs;
    jx::templatecheck::CheckOptions options;
    options.pdfFolder = pdfs.path();
    volatile qint64 sink = 0;

    const double bare = rate([&] {
        for (const QByteArray& b : bytes) {
            QXmlStreamReader xml(b);
            while (!xml.atEnd()) sink = sink + xml.readNext();
        }
    }, int(files.size()), seconds);
    const double loadSave = rate([&] {
        for (const QString& f : files) {
            TfrxReport report(nullptr);
            try {
                report.LoadFromFile(f);
                QBuffer out;
                out.open(QIODevice::WriteOnly);
                report.SaveToStream(out);
                sink = sink + out.size();
            } catch (...) {
            }
        }
    }, int(files.size()), seconds);
    const double check = rate([&] {
        for (const QString& f : files) sink = sink + jx::templatecheck::CheckTemplate(f, options).pages;
    }, int(files.size()), seconds);

    std::printf("%d templates in %s\n", int(files.size()), qPrintable(folder));
    std::printf("bare XML read:        %10.0f templates/s\n", bare);
    std::printf("load + save:          %10.0f templates/s  (%.3f of bare XML)\n", loadSave, loadSave / bare);
    std::printf("jxtemplatecheck work: %10.1f templates/s  (%.4f of bare XML)\n", check, check / bare);
    return 0;
}
