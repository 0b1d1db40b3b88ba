#pragma once
// The memo editor's field picker: the fields of the report's data sets as
// expressions ("[Orders."Qty"]") that one click puts at the text cursor.
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TfrxReport;

namespace jx::engine {

class InspectorExpressionBox : public QWidget {
    Q_OBJECT
public:
    InspectorExpressionBox(QPlainTextEdit& editor, QWidget* parent = nullptr);

    // Lists the fields of the report's data sets; hidden without any.
    void SetReport(TfrxReport* report);
    QComboBox& Fields() const { return *FFields; }
    // Puts the picked expression at the editor's cursor.
    void InsertExpression();

    static QString FieldExpression(const QString& dataSet, const QString& field);

private:
    QPlainTextEdit& FEditor;
    QComboBox* FFields = nullptr;
    QPushButton* FInsert = nullptr;
};

} // namespace jx::engine
