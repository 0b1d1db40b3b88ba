#pragma once
// Reports built in code for preparation tests: memory tables bound as data
// sets, a report page, bands and memos, and readers of the prepared pages.
#include "platform/core/Exception.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "tests/support/QtPrinters.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace jx::test {

using Row = std::vector<QVariant>;

class ReportBuilder {
public:
    ReportBuilder();
    ~ReportBuilder();

    // A data set over a new memory table; a column holds integers, doubles
    // or text after the kind of its first value.
    TfrxDBDataset* Data(const QString& userName, const QStringList& fields, const std::vector<Row>& rows);

    // Bands are placed one below the other in the order they are made.
    template <typename T>
    T* Band(const QString& name, double height) {
        auto band = std::make_unique<T>();
        band->SetParent(Page);
        T* raw = band.release();
        raw->SetName(name);
        raw->SetBounds(0, FNextTop, Page->ContentWidth(), height);
        FNextTop += height + 5;
        return raw;
    }
    TfrxDataBand* Master(const QString& name, TfrxDataSet* dataSet, double height);

    // A memo across the band (or `width` mm wide from `left`).
    TfrxMemoView* Memo(TfrxBand* band, const QString& name, const QString& text, double left = 0,
                       double width = 40);
    TfrxMemoView* FieldMemo(TfrxBand* band, const QString& name, TfrxDataSet* dataSet, const QString& field,
                            double left = 0, double width = 40);

    // Prepares (failing the test on an exception) and answers PrepareReport's result.
    bool Prepare();

    const jx::engine::TfrxPreviewPages& Pages() { return Report.PreviewPages(); }
    int PageCount() { return Pages().Count(); }
    // Names of the bands output on a page, in order.
    QStringList BandsOn(int page);
    // Texts of one memo (by view name) on a page, in output order.
    QStringList TextsOf(int page, const QString& memo);
    // Texts of one memo through all pages.
    QStringList AllTextsOf(const QString& memo);
    // Outputs of one band on a page.
    std::vector<jx::engine::PreparedBand> Outputs(int page, const QString& band);
    // The prepared objects made from one view on a page, in output order.
    std::vector<const jx::engine::PreparedObject*> ObjectsOf(int page, const QString& view);
    // Their places on the paper (mm).
    std::vector<QRectF> RectsOf(int page, const QString& view);

    TfrxReport Report{nullptr};
    TfrxReportPage* Page = nullptr;

private:
    std::vector<std::unique_ptr<TFDMemTable>> FTables;
    std::vector<std::unique_ptr<TfrxDBDataset>> FDataSets;
    double FNextTop = 0;
};

// Rows of one text column: {"a"}, {"b"} ...
std::vector<Row> RowsOf(const QStringList& values);
// "第1行", "第2行" ... joined by `separator`: a text of that many lines.
QString NumberedLines(int count, const QString& separator = QStringLiteral("\r\n"));

} // namespace jx::test
