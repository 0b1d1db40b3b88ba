#pragma once
// The memo text editor: a modal dialog that edits the text of a memo view
// (memo texts in the inspector, and the SQL text of server SQL data sets).
// Showing it loads the text of MemoView; OK leaves the edited text in Text.
#include <QDialog>
#include <QPointer>
#include <QString>

class QPlainTextEdit;
class TfrxMemoView;

namespace jx::engine {

class TfrxMemoEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrxMemoEditorForm(QWidget* owner = nullptr);
    ~TfrxMemoEditorForm() override;

    TfrxMemoView* MemoView() const { return FMemoView; }
    void SetMemoView(TfrxMemoView* memo);
    // The text in the editor.
    QString Text() const;
    void SetText(const QString& text);
    // The editing field (tests type into it).
    QPlainTextEdit& Editor() const { return *FEditor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<TfrxMemoView> FMemoView;
    QPlainTextEdit* FEditor = nullptr;
};

} // namespace jx::engine
