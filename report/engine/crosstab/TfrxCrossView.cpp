#include "report/engine/crosstab/TfrxCrossView.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/crosstab/CrossDesignDrawing.h"
#include "report/engine/script/ScriptEngine.h"

#include <algorithm>
#include <utility>

using jx::engine::CrossMemos;

namespace {

constexpr double kMmPerPixel = 25.4 / 96;
constexpr int kMaxLevels = 32;

} // namespace

TfrxCustomCrossView::TfrxCustomCrossView(QObject* owner) : TfrxView(owner) {}
TfrxCustomCrossView::~TfrxCustomCrossView() = default;

void TfrxCustomCrossView::SetRowLevels(int levels) {
    FRowLevels = std::clamp(levels, 1, kMaxLevels);
    LevelsChanged();
}

void TfrxCustomCrossView::SetColumnLevels(int levels) {
    FColumnLevels = std::clamp(levels, 1, kMaxLevels);
    LevelsChanged();
}

void TfrxCustomCrossView::SetCellLevels(int levels) {
    FCellLevels = std::clamp(levels, 1, kMaxLevels);
    LevelsChanged();
}

void TfrxCustomCrossView::LevelsChanged() {
    FMatrix.SetLevels(FRowLevels, FColumnLevels, FCellLevels);
    FMemos.reset();
}

void TfrxCustomCrossView::SetMemos(const QByteArray& document) {
    FMemosDocument = document;
    FMemos.reset();
}

const CrossMemos& TfrxCustomCrossView::PartMemos() const {
    if (!FMemos) {
        FMemos = CrossMemos::Parse(FMemosDocument);
        FMemos->Complete(FRowLevels, FColumnLevels, FCellLevels, FieldsOf(0), FieldsOf(1), FieldsOf(2));
    }
    return *FMemos;
}

CrossMemos& TfrxCustomCrossView::PartMemos() {
    std::as_const(*this).PartMemos();
    return *FMemos;
}

void TfrxCustomCrossView::StoreMemos() { FMemosDocument = PartMemos().Write(); }

QStringList TfrxCustomCrossView::FieldsOf(int) const { return {}; }

TfrxCustomCrossView* TfrxCustomCrossView::NextCrossView() const {
    const QString name = NextCross.trimmed();
    if (name.isEmpty() || !Parent()) return nullptr;
    for (TfrxComponent* sibling : Parent()->Objects()) {
        auto* cross = qobject_cast<TfrxCustomCrossView*>(sibling);
        if (cross && cross != this && cross->Name().compare(name, Qt::CaseInsensitive) == 0) return cross;
    }
    return nullptr;
}

void TfrxCustomCrossView::AddValue(const QVariantList& rows, const QVariantList& columns, const QVariantList& cells) {
    FMatrix.AddValue(rows, columns, cells);
}

void TfrxCustomCrossView::BeginMatrix() { FMatrix.Clear(); }

jx::engine::CrossOptions TfrxCustomCrossView::Options() const {
    jx::engine::CrossOptions o;
    o.RowLevels = FRowLevels;
    o.ColumnLevels = FColumnLevels;
    o.CellLevels = FCellLevels;
    o.AutoSize = AutoSize;
    o.PlainCells = PlainCells;
    o.ShowColumnHeader = ShowColumnHeader;
    o.ShowRowHeader = ShowRowHeader;
    o.ShowColumnTotal = ShowColumnTotal;
    o.ShowRowTotal = ShowRowTotal;
    o.ShowTitle = ShowTitle;
    o.ShowCorner = ShowCorner;
    o.Border = Border;
    o.MinWidth = MinWidth * kMmPerPixel;
    o.MaxWidth = MaxWidth * kMmPerPixel;
    o.AddWidth = AddWidth * kMmPerPixel;
    o.AddHeight = AddHeight * kMmPerPixel;
    o.JoinEqualCells = JoinEqualCells;
    return o;
}

void TfrxCustomCrossView::CalcSize(const QString& procedure, int line, const QVariantList& keys, double& size) {
    TfrxReport* report = Report();
    if (!report) return;
    // The size is a var parameter the script may change.
    std::vector<jx::script::Value> args{line, jx::script::Value::fromVariant(keys), size};
    report->Script().callUpdating(procedure, args);
    size = args[2].toDouble();
}

jx::engine::CrossGrid TfrxCustomCrossView::LayOut(const jx::engine::TextMeasurer& measurer) {
    jx::engine::CrossOptions options = Options();
    TfrxReport* report = Report();
    const QString cell = OnPrintCell.trimmed(), column = OnPrintColumnHeader.trimmed(), row = OnPrintRowHeader.trimmed();
    if (report && !(cell.isEmpty() && column.isEmpty() && row.isEmpty())) {
        options.OnPrint = [=](jx::engine::CrossPrintEvent& e) {
            using jx::script::Value;
            const Value memo = Value::object(&e.memo);
            if (e.kind == jx::engine::CrossPrintEvent::Cell) {
                if (cell.isEmpty()) return;
                report->Script().call(cell, {memo, e.rowIndex, e.columnIndex, e.cellIndex, Value::fromVariant(e.rowValues),
                                             Value::fromVariant(e.columnValues), Value::fromVariant(e.value)});
                return;
            }
            const QString& procedure = e.kind == jx::engine::CrossPrintEvent::ColumnHeader ? column : row;
            if (procedure.isEmpty()) return;
            report->Script().call(procedure, {memo, Value::fromVariant(e.headerIndexes), Value::fromVariant(e.headerValues),
                                              Value::fromVariant(e.value)});
        };
    }
    const QString width = OnCalcWidth.trimmed(), height = OnCalcHeight.trimmed();
    if (!width.isEmpty())
        options.OnCalcWidth = [this, width](int line, const QVariantList& keys, double& size) {
            CalcSize(width, line, keys, size);
        };
    if (!height.isEmpty())
        options.OnCalcHeight = [this, height](int line, const QVariantList& keys, double& size) {
            CalcSize(height, line, keys, size);
        };
    return jx::engine::LayOutCross(FMatrix, PartMemos(), options, measurer);
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxCustomCrossView::Drawing() const {
    return std::make_shared<jx::engine::CrossDesignDrawing>(*this);
}

void TfrxCrossView::BeforePrint() {
    if (ClearBeforePrint) BeginMatrix();
}

QStringList TfrxDBCrossView::FieldsOf(int axis) const {
    switch (axis) {
    case 0: return RowFields;
    case 1: return ColumnFields;
    default: return CellFields;
    }
}

void TfrxDBCrossView::GetData() {
    BeginMatrix();
    TfrxDataSet* dataSet = DataSet();
    if (!dataSet) return;
    const QStringList known = dataSet->GetFieldList();
    const auto checked = [&](const QStringList& fields, int levels) {
        QStringList names;
        for (int i = 0; i < levels && i < fields.size(); ++i) {
            const QString field = fields[i].trimmed();
            if (!known.contains(field, Qt::CaseInsensitive))
                throw jx::Exception(QStringLiteral("数据集 %1 没有字段 %2").arg(dataSet->UserName(), field));
            names.push_back(field);
        }
        return names;
    };
    const QStringList rows = checked(RowFields, RowLevels());
    const QStringList columns = checked(ColumnFields, ColumnLevels());
    const QStringList cells = checked(CellFields, CellLevels());
    const auto valuesOf = [&](const QStringList& fields) {
        QVariantList values;
        for (const QString& field : fields) values.push_back(dataSet->Value(field));
        return values;
    };
    dataSet->First();
    while (!dataSet->Eof()) {
        FMatrix.AddValue(valuesOf(rows), valuesOf(columns), valuesOf(cells));
        dataSet->Next();
    }
}
