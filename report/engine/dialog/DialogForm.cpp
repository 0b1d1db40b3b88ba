#include "report/engine/dialog/DialogForm.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/DialogLook.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/script/ScriptEngine.h"

#include <QCloseEvent>
#include <QPushButton>
#include <algorithm>

namespace jx::engine {

using frxdlg::mrCancel;
using frxdlg::mrNone;

namespace {

// Windows' frame around the client area of a form: what Width and Height
// hold beyond ClientWidth and ClientHeight when those are not stored.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 39;

} // namespace

DialogForm::DialogForm(TfrxDialogPage& page, QWidget* parent, bool live) : QDialog(parent), FPage(page) {
    setObjectName(page.Name());
    setWindowTitle(page.Caption);
    setModal(true);
    ApplyDialogFont(*this, page.Font);
    if (page.Color.isValid()) ApplyDialogColor(*this, page.Color, false);

    BuildControls(page, this, live);
    OrderTabs();

    const QSize client = ClientSize(page);
    const int width = client.width(), height = client.height();
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (page.BorderStyle) {
    case frxdlg::bsSizeable:
    case frxdlg::bsSizeToolWin:
        flags |= Qt::WindowMinMaxButtonsHint;
        resize(width, height);
        break;
    case frxdlg::bsNone:
        flags = Qt::Dialog | Qt::FramelessWindowHint;
        setFixedSize(width, height);
        break;
    default: setFixedSize(width, height); break;
    }
    setWindowFlags(flags);
    // Centred forms are centred by the dialog itself when shown.
    if (page.Position == frxdlg::poDesigned) move(qRound(page.Left), qRound(page.Top));
}

DialogForm::~DialogForm() {
    for (TfrxDialogControl* control : FPage.AllObjectsOf<TfrxDialogControl>())
        if (control->Widget() && isAncestorOf(control->Widget())) control->ReleaseWidget();
}

QSize DialogForm::ClientSize(const TfrxDialogPage& page) {
    return {page.ClientWidth > 0 ? qRound(page.ClientWidth) : qMax(1, qRound(page.Width) - kFrameWidth),
            page.ClientHeight > 0 ? qRound(page.ClientHeight) : qMax(1, qRound(page.Height) - kFrameHeight)};
}

void DialogForm::BuildControls(const TfrxComponent& container, QWidget* parent, bool live) {
    for (TfrxComponent* c : container.Objects()) {
        auto* control = qobject_cast<TfrxDialogControl*>(c);
        if (!control) continue;
        QWidget* widget = control->CreateWidget(parent, live);
        BuildControls(*control, widget, live);
    }
}

void DialogForm::OrderTabs() {
    QWidget* previous = nullptr;
    ChainTabs(FPage, previous);
}

void DialogForm::ChainTabs(const TfrxComponent& container, QWidget*& previous) {
    // Within each container the controls take focus in TabOrder (those
    // without one after them, in template order), a container's own
    // controls right after it.
    QList<TfrxDialogControl*> controls;
    for (TfrxComponent* c : container.Objects())
        if (auto* control = qobject_cast<TfrxDialogControl*>(c)) controls.push_back(control);
    const auto key = [](const TfrxDialogControl* c) { return c->TabOrder < 0 ? INT_MAX : c->TabOrder; };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](const TfrxDialogControl* a, const TfrxDialogControl* b) { return key(a) < key(b); });
    for (TfrxDialogControl* c : controls) {
        QWidget* w = c->Widget();
        if (w && isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
        ChainTabs(*c, previous);
    }
}

void DialogForm::Run() {
    FFailure = nullptr;
    FPage.RunEvent(FPage.OnShow, &FPage);
    if (FPage.ModalResult() == mrNone) {
        FInLoop = true;
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{FInLoop};
        // The print service may sit behind the browser: the form comes forward.
        show();
        raise();
        activateWindow();
        exec();
    }
    if (FFailure) std::rethrow_exception(FFailure);
    if (FPage.ModalResult() == mrNone) FPage.SetModalResult(mrCancel);
    FPage.RunEvent(FPage.OnHide, &FPage);
}

void DialogForm::CloseSoon() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FPage.ModalResult() != mrNone && isVisible()) done(FPage.ModalResult());
        },
        Qt::QueuedConnection);
}

void DialogForm::RunEvent(const QString& procedure, QObject* sender) {
    TfrxReport* report = FPage.Report();
    if (!report) return;
    if (!FInLoop) {
        report->Script().call(procedure, {jx::script::Value::object(sender)});
        return;
    }
    // Nothing may be thrown through the event loop: the failure waits for Run.
    try {
        report->Script().call(procedure, {jx::script::Value::object(sender)});
    } catch (...) {
        if (!FFailure) FFailure = std::current_exception();
        FPage.SetModalResult(mrCancel);
    }
}

void DialogForm::reject() {
    // Esc: the Cancel button, as a click; without one the form closes as
    // cancelled.
    for (TfrxButtonControl* button : FPage.AllObjectsOf<TfrxButtonControl>()) {
        auto* widget = qobject_cast<QPushButton*>(button->Widget());
        if (button->IsCancel() && widget && widget->isVisible() && widget->isEnabled()) {
            widget->click();
            return;
        }
    }
    FPage.SetModalResult(mrCancel);
}

void DialogForm::closeEvent(QCloseEvent* event) {
    // The window's close button cancels; a form closed with a result keeps it.
    if (FPage.ModalResult() == mrNone) FPage.SetModalResult(mrCancel);
    event->ignore();
}

bool DialogForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !FActivated) {
        FActivated = true;
        const bool handled = QDialog::event(e);
        FPage.RunEvent(FPage.OnActivate, &FPage);
        return handled;
    }
    return QDialog::event(e);
}

} // namespace jx::engine
