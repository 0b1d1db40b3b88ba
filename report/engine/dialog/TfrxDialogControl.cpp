#include "report/engine/dialog/TfrxDialogControl.h"

#include "report/engine/dialog/DialogLook.h"
#include "report/engine/dialog/TfrxDialogPage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

TfrxDialogControl::TfrxDialogControl(QObject* owner) : TfrxComponent(owner) {
    Font.Name = QStringLiteral("Tahoma");
    Font.Size = 8;
}

TfrxDialogControl::~TfrxDialogControl() = default;

void TfrxDialogControl::SetVisible(bool visible) {
    FVisible = visible;
    if (FWidget) FWidget->setVisible(visible);
}

void TfrxDialogControl::SetEnabled(bool enabled) {
    FEnabled = enabled;
    if (FWidget) FWidget->setEnabled(enabled);
}

TfrxDialogPage* TfrxDialogControl::DialogPage() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* page = qobject_cast<TfrxDialogPage*>(p)) return page;
    return nullptr;
}

void TfrxDialogControl::SetFocus() {
    if (FWidget) FWidget->setFocus(Qt::OtherFocusReason);
}

QWidget* TfrxDialogControl::CreateWidget(QWidget* parent, bool live) {
    QWidget* w = MakeWidget(parent);
    w->setObjectName(Name());
    w->setGeometry(qRound(Left), qRound(Top), qMax(0, qRound(Width)), qMax(0, qRound(Height)));
    if (!ParentFont) jx::engine::ApplyDialogFont(*w, Font);
    if (Color.isValid()) jx::engine::ApplyDialogColor(*w, Color, ColorIsField());
    if (ShowHint && !Hint.isEmpty()) w->setToolTip(Hint);
    if (!TabStop) w->setFocusPolicy(Qt::NoFocus);
    w->setEnabled(FEnabled);
    // A picture of the form shows hidden controls too: they are still edited.
    w->setVisible(FVisible || !live);
    WidgetPlaced(*w);
    if (live) {
        FWidget = w;
        w->installEventFilter(this);
    } else {
        w->disconnect(this);
    }
    return w;
}

void TfrxDialogControl::ReleaseWidget() {
    if (!FWidget) return;
    FWidget->removeEventFilter(this);
    FWidget->disconnect(this);
    FWidget = nullptr;
}

bool TfrxDialogControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWidget) {
        switch (event->type()) {
        case QEvent::FocusIn: Fire(OnEnter); break;
        case QEvent::FocusOut: Fire(OnExit); break;
        case QEvent::MouseButtonDblClick: Fire(OnDblClick); break;
        case QEvent::MouseButtonRelease:
            if (!FiresOwnClick() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                FWidget->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                Fire(OnClick);
            break;
        default: break;
        }
    }
    return false;
}

void TfrxDialogControl::Fire(const QString& procedure) {
    if (Applying() || procedure.trimmed().isEmpty()) return;
    if (TfrxDialogPage* page = DialogPage()) page->RunEvent(procedure, this);
}
