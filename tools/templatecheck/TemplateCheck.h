#pragma once
// Checks one template file the way an installation's templates are used:
// load, save again and compare, prepare with generated data, export a PDF.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace jx::templatecheck {

struct CheckOptions {
    QString pdfFolder;                  // where the PDFs go; empty: no PDF
    int rows = 20;                      // generated rows per data set
    QByteArray codePage = "GB18030";    // of attribute values that are no UTF-8
};

struct CheckResult {
    QString file;
    bool loaded = false;
    QString error;          // why it did not load or prepare
    bool roundTripEqual = false;
    QString difference;     // where the saved template differs
    int pages = 0;
    double seconds = 0;
    QStringList unknownClasses;
    QStringList unknownAttributes;
    QString pdf;
};

CheckResult CheckTemplate(const QString& file, const CheckOptions& options);

// The template files of a folder (*.fr3, *.rpt), sorted by name.
QStringList TemplateFiles(const QString& folder);

// "name.fr3  loaded  round trip equal  3 pages  0.041 s  unknown: TfrxBarCodeView; TfrxMemoView.Foo"
QString ResultLine(const CheckResult& result);
// "12 templates: 12 loaded, 11 round trip equal, 40 pages, 0.52 s, 23.1 templates/s"
QString Summary(const std::vector<CheckResult>& results, double seconds);

} // namespace jx::templatecheck
