#pragma once
// The modal form of a dialog page: the page's controls as widgets at their
// places, its caption, border, position, font and colour. Script events of
// the page and its controls run from the form's event loop; a failure there
// closes the form and is thrown again from Run.
#include <QDialog>
#include <exception>

class QCloseEvent;
class TfrxComponent;
class TfrxDialogPage;

namespace jx::engine {

class DialogForm : public QDialog {
    Q_OBJECT
public:
    // `live`: the form the user answers; otherwise a picture of it whose
    // widgets the controls do not follow.
    explicit DialogForm(TfrxDialogPage& page, QWidget* parent = nullptr, bool live = true);
    ~DialogForm() override;

    // OnShow, the modal loop until the page has a ModalResult, OnHide.
    void Run();
    // Closes the form once the present event is handled, if the page's
    // ModalResult is still set then (an OnClick may take it back).
    void CloseSoon();
    // Runs the procedure with `sender` as Sender; see the class comment.
    void RunEvent(const QString& procedure, QObject* sender);

    TfrxDialogPage& Page() const { return FPage; }
    // The client area the form gives the page's controls.
    static QSize ClientSize(const TfrxDialogPage& page);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildControls(const TfrxComponent& container, QWidget* parent, bool live);
    void OrderTabs();
    void ChainTabs(const TfrxComponent& container, QWidget*& previous);

    TfrxDialogPage& FPage;
    std::exception_ptr FFailure;
    bool FActivated = false;
    bool FInLoop = false;
};

} // namespace jx::engine
