#pragma once
// A dialog page: a form the engine shows before it prepares the report's
// pages, with controls whose values the script reads ("Edit1.Text"). It is
// never printed. Closing it with Cancel (a button whose ModalResult is
// mrCancel, Esc, or the window's close button) ends the preparation without
// pages and without a failure; any other result goes on.
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxPage.h"
#include "report/engine/dialog/DialogTypes.h"

#include <QColor>
#include <QPointer>

namespace jx::engine {
class DialogForm;
}

class TfrxDialogPage : public TfrxPage {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(frxdlg::TFormBorderStyle BorderStyle MEMBER BorderStyle)
    Q_PROPERTY(frxdlg::TPosition Position MEMBER Position)
    Q_PROPERTY(double Left MEMBER Left)
    Q_PROPERTY(double Top MEMBER Top)
    Q_PROPERTY(double Width MEMBER Width)
    Q_PROPERTY(double Height MEMBER Height)
    Q_PROPERTY(double ClientWidth MEMBER ClientWidth)
    Q_PROPERTY(double ClientHeight MEMBER ClientHeight)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
    Q_PROPERTY(bool Scaled MEMBER Scaled)
    Q_PROPERTY(bool DoubleBuffered MEMBER DoubleBuffered)
    Q_PROPERTY(QString OnShow MEMBER OnShow)
    Q_PROPERTY(QString OnActivate MEMBER OnActivate)
    Q_PROPERTY(QString OnHide MEMBER OnHide)
    // How the page was closed last (scripts: DialogPage1.ModalResult); a
    // script setting it while the page is shown closes the page with it.
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult STORED false)
public:
    explicit TfrxDialogPage(QObject* owner = nullptr);
    ~TfrxDialogPage() override;

    bool CanContain(const QMetaObject& childClass) const override;

    // Shows the page as a modal form and answers how it was closed (an
    // frxdlg::TModalResult). A script failure in one of its events closes
    // it and is thrown from here.
    Q_INVOKABLE int ShowModal();
    // Closes the shown page as its close button does (mrCancel).
    Q_INVOKABLE void Close();

    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result);

    // Whether the page has controls (an empty page is never shown).
    bool HasControls() const;
    // The form while the page is shown, or null.
    jx::engine::DialogForm* Form() const;

    // Runs the script procedure an event names, with `sender` as Sender.
    // While the page is shown a failure closes it (ShowModal throws it).
    void RunEvent(const QString& procedure, QObject* sender);

    QString Caption;
    frxdlg::TFormBorderStyle BorderStyle = frxdlg::bsSizeable;
    frxdlg::TPosition Position = frxdlg::poScreenCenter;
    double Left = 0;
    double Top = 0;
    double Width = 300;
    double Height = 200;
    double ClientWidth = 0;
    double ClientHeight = 0;
    QColor Color;
    TfrxFont Font;
    bool Scaled = false;
    bool DoubleBuffered = false;
    QString OnShow;
    QString OnActivate;
    QString OnHide;

private:
    int FModalResult = frxdlg::mrNone;
    QPointer<jx::engine::DialogForm> FForm;
};
