#include "report/engine/designer/InspectorExpressionBox.h"

#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace jx::engine {

InspectorExpressionBox::InspectorExpressionBox(QPlainTextEdit& editor, QWidget* parent)
    : QWidget(parent), FEditor(editor) {
    FFields = new QComboBox(this);
    FFields->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FInsert = new QPushButton(QStringLiteral("插入表达式"), this);
    connect(FInsert, &QPushButton::clicked, this, &InspectorExpressionBox::InsertExpression);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("字段："), this));
    layout->addWidget(FFields, 1);
    layout->addWidget(FInsert);
    setVisible(false);
}

QString InspectorExpressionBox::FieldExpression(const QString& dataSet, const QString& field) {
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
}

void InspectorExpressionBox::SetReport(TfrxReport* report) {
    FFields->clear();
    if (report) {
        const auto& dataSets = report->DataSets();
        for (int i = 0; i < dataSets.Count(); ++i) {
            const TfrxDataSet* dataSet = dataSets.Items(i);
            if (!dataSet) continue;
            for (const QString& field : dataSet->GetFieldList())
                FFields->addItem(FieldExpression(dataSet->UserName(), field));
        }
    }
    setVisible(FFields->count() > 0);
}

void InspectorExpressionBox::InsertExpression() {
    if (FFields->currentIndex() < 0) return;
    FEditor.insertPlainText(FFields->currentText());
    FEditor.setFocus();
}

} // namespace jx::engine
