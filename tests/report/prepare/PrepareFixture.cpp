#include "tests/report/prepare/PrepareFixture.h"

#include "report/engine/data/TFloatField.h"
#include "report/engine/data/TIntegerField.h"
#include "report/engine/data/TWideStringField.h"

namespace jx::test {

ReportBuilder::ReportBuilder() {
    Report.NewReport();
    Page = qobject_cast<TfrxReportPage*>(Report.FindObject(QStringLiteral("Page1")));
}

ReportBuilder::~ReportBuilder() {
    // Bands refer to the data sets; the report's objects go first.
    Report.Clear();
}

TfrxDBDataset* ReportBuilder::Data(const QString& userName, const QStringList& fields, const std::vector<Row>& rows) {
    auto table = std::make_unique<TFDMemTable>();
    for (int c = 0; c < fields.size(); ++c) {
        const QVariant first = rows.empty() ? QVariant() : rows.front()[std::size_t(c)];
        std::unique_ptr<TField> field;
        if (first.typeId() == QMetaType::Int) field = std::make_unique<TIntegerField>();
        else if (first.typeId() == QMetaType::Double) field = std::make_unique<TFloatField>();
        else field = std::make_unique<TWideStringField>(200);
        field->setFieldName(fields[c]);
        table->AddField(std::move(field));
    }
    table->Open();
    for (const Row& row : rows) {
        table->Append();
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant& v = row[std::size_t(c)];
            if (v.isValid()) table->Fields(c)->setAsString(v.toString());
        }
        table->Post();
    }
    auto dataSet = std::make_unique<TfrxDBDataset>();
    dataSet->setUserName(userName);
    dataSet->setDataSet(table.get());
    TfrxDBDataset* raw = dataSet.get();
    Report.DataSets().Add(raw);
    FTables.push_back(std::move(table));
    FDataSets.push_back(std::move(dataSet));
    return raw;
}

TfrxDataBand* ReportBuilder::Master(const QString& name, TfrxDataSet* dataSet, double height) {
    auto* band = Band<TfrxMasterData>(name, height);
    band->SetDataSet(dataSet);
    return band;
}

TfrxMemoView* ReportBuilder::Memo(TfrxBand* band, const QString& name, const QString& text, double left,
                                  double width) {
    auto memo = std::make_unique<TfrxMemoView>();
    memo->SetParent(band);
    TfrxMemoView* raw = memo.release();
    raw->SetName(name);
    raw->SetBounds(left, 0, width, band->Height());
    raw->SetText(text);
    return raw;
}

TfrxMemoView* ReportBuilder::FieldMemo(TfrxBand* band, const QString& name, TfrxDataSet* dataSet,
                                       const QString& field, double left, double width) {
    TfrxMemoView* memo = Memo(band, name, QString(), left, width);
    memo->SetDataSet(dataSet);
    memo->DataField = field;
    return memo;
}

bool ReportBuilder::Prepare() {
    try {
        return Report.PrepareReport();
    } catch (const jx::Exception& e) {
        ADD_FAILURE() << "preparation failed: " << e.message().toStdString();
        return false;
    }
}

QStringList ReportBuilder::BandsOn(int page) {
    QStringList names;
    for (const jx::engine::PreparedBand& b : Pages().Page(page).Bands) names << b.Name;
    return names;
}

QStringList ReportBuilder::TextsOf(int page, const QString& memo) {
    QStringList texts;
    for (const jx::engine::PreparedObject& o : Pages().Page(page).Objects)
        if (o.Name == memo) texts << o.Text;
    return texts;
}

QStringList ReportBuilder::AllTextsOf(const QString& memo) {
    QStringList texts;
    for (int p = 0; p < PageCount(); ++p) texts << TextsOf(p, memo);
    return texts;
}

std::vector<jx::engine::PreparedBand> ReportBuilder::Outputs(int page, const QString& band) {
    std::vector<jx::engine::PreparedBand> result;
    for (const jx::engine::PreparedBand& b : Pages().Page(page).Bands)
        if (b.Name == band) result.push_back(b);
    return result;
}

std::vector<Row> RowsOf(const QStringList& values) {
    std::vector<Row> rows;
    for (const QString& v : values) rows.push_back({v});
    return rows;
}

std::vector<const jx::engine::PreparedObject*> ReportBuilder::ObjectsOf(int page, const QString& view) {
    std::vector<const jx::engine::PreparedObject*> result;
    for (const auto& o : Pages().Page(page).Objects)
        if (o.Name == view) result.push_back(&o);
    return result;
}

std::vector<QRectF> ReportBuilder::RectsOf(int page, const QString& view) {
    std::vector<QRectF> result;
    for (const auto* o : ObjectsOf(page, view)) result.push_back(o->Rect);
    return result;
}

QString NumberedLines(int count, const QString& separator) {
    QStringList parts;
    for (int i = 1; i <= count; ++i) parts << QStringLiteral("第%1行").arg(i);
    return parts.join(separator);
}

} // namespace jx::test
