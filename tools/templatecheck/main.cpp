// jxtemplatecheck FOLDER [--pdf DIR] [--rows N] [--codepage NAME]
// Loads every template of the folder, saves it again and compares,
// prepares it with generated data and exports a PDF; prints one line a
// template and a summary. Exit code 1 when a template did not load, did
// not come back equal or did not prepare.
#include "tools/templatecheck/TemplateCheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("检查一个文件夹中的报表模板"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("模板文件夹（*.fr3、*.rpt）"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("PDF 输出文件夹"), QStringLiteral("DIR"));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("每个数据集生成的行数"), QStringLiteral("N"),
                                  QStringLiteral("20"));
    const QCommandLineOption codePage(QStringLiteral("codepage"), QStringLiteral("非 UTF-8 属性值的代码页"),
                                      QStringLiteral("NAME"), QStringLiteral("GB18030"));
    parser.addOptions({pdf, rows, codePage});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    QTextStream out(stdout);
    QTemporaryDir scratch;
    jx::templatecheck::CheckOptions options;
    options.pdfFolder = parser.isSet(pdf) ? parser.value(pdf) : scratch.path();
    options.rows = parser.value(rows).toInt();
    options.codePage = parser.value(codePage).toLatin1();

    std::vector<jx::templatecheck::CheckResult> results;
    QElapsedTimer timer;
    timer.start();
    bool allGood = true;
    for (const QString& file : jx::templatecheck::TemplateFiles(parser.positionalArguments().front())) {
        results.push_back(jx::templatecheck::CheckTemplate(file, options));
        const auto& r = results.back();
        allGood = allGood && r.loaded && r.roundTripEqual && r.error.isEmpty();
        out << jx::templatecheck::ResultLine(r) << '\n';
        out.flush();
    }
    out << jx::templatecheck::Summary(results, timer.nsecsElapsed() / 1e9) << '\n';
    return allGood ? 0 : 1;
}
