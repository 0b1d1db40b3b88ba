#include "tools/templatecheck/SampleData.h"

#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TWideStringField.h"
#include "report/engine/data/TField.h"

#include <QRegularExpression>

namespace jx::templatecheck {

namespace {

void addUse(std::vector<SampleData::Use>& uses, const QString& dataSet, const QString& field = QString()) {
    if (dataSet.trimmed().isEmpty()) return;
    auto it = std::find_if(uses.begin(), uses.end(),
                           [&](const SampleData::Use& u) { return u.dataSet.compare(dataSet, Qt::CaseInsensitive) == 0; });
    if (it == uses.end()) it = uses.insert(uses.end(), {dataSet, {}});
    if (!field.isEmpty() && !it->fields.contains(field, Qt::CaseInsensitive)) it->fields.push_back(field);
}

} // namespace

std::vector<SampleData::Use> SampleData::UsesOf(const TfrxReport& report) {
    std::vector<Use> uses;
    // <DataSet."Field"> and [DataSet."Field"] in texts and scripts.
    static const QRegularExpression reference(QStringLiteral("[<\\[]\\s*([^<>\\[\\].\"]+)\\.\"([^\"]+)\"\\s*[>\\]]"));
    auto scan = [&](const QString& text) {
        for (auto m = reference.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            addUse(uses, match.captured(1).trimmed(), match.captured(2));
        }
    };
    for (const auto& a : report.Kept.attributes)
        if (a.name.compare(QLatin1String("DataSetName"), Qt::CaseInsensitive) == 0) addUse(uses, a.value);
    for (const auto& kept : report.Kept.elements) {
        if (kept.element.name != QLatin1String("Datasets")) continue;
        for (const auto& item : kept.element.children)
            for (const auto& [name, value] : item.attributes)
                if (name == QLatin1String("DataSetName")) addUse(uses, value);
    }
    scan(report.ScriptText);
    for (const TfrxComponent* c : report.AllObjects()) {
        if (const auto* band = qobject_cast<const TfrxDataBand*>(c)) addUse(uses, band->DataSetName());
        if (const auto* view = qobject_cast<const TfrxView*>(c)) addUse(uses, view->DataSetName(), view->DataField);
        // A cross table reads its keys and cells from fields of its data set.
        if (const auto* cross = qobject_cast<const TfrxDBCrossView*>(c))
            for (const QStringList* fields : {&cross->RowFields, &cross->ColumnFields, &cross->CellFields})
                for (const QString& field : *fields) addUse(uses, cross->DataSetName(), field.trimmed());
        if (const auto* memo = qobject_cast<const TfrxCustomMemoView*>(c)) scan(memo->Text());
    }
    return uses;
}

SampleData::SampleData(TfrxReport& report, int rows) {
    for (const Use& use : UsesOf(report)) {
        auto table = std::make_unique<TFDMemTable>();
        QStringList fields = use.fields;
        if (fields.isEmpty()) fields.push_back(QStringLiteral("id"));
        for (const QString& f : fields) {
            auto field = std::make_unique<TWideStringField>(100);
            field->setFieldName(f);
            table->AddField(std::move(field));
        }
        table->Open();
        for (int r = 0; r < rows; ++r) {
            table->Append();
            // Numbers, so that totals and numeric formats have work to do.
            for (int k = 0; k < fields.size(); ++k) table->Fields(k)->setAsString(QString::number((r + 1) * 10 + k));
            table->Post();
        }
        auto dataSet = std::make_unique<TfrxDBDataset>();
        dataSet->setUserName(use.dataSet);
        dataSet->setDataSet(table.get());
        report.DataSets().Add(dataSet.get());
        FTables.push_back(std::move(table));
        FDataSets.push_back(std::move(dataSet));
    }
    report.BindDataSets();
}

SampleData::~SampleData() = default;

QStringList SampleData::Names() const {
    QStringList names;
    for (const auto& d : FDataSets) names.push_back(d->UserName());
    return names;
}

} // namespace jx::templatecheck
