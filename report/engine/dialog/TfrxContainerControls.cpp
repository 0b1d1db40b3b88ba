#include "report/engine/dialog/TfrxContainerControls.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrxContainerControl::TfrxContainerControl(QObject* owner) : TfrxDialogControl(owner) {}
TfrxContainerControl::~TfrxContainerControl() = default;

bool TfrxContainerControl::CanContain(const QMetaObject& childClass) const {
    return childClass.inherits(&TfrxDialogControl::staticMetaObject);
}

void TfrxContainerControl::SetCaption(const QString& caption) {
    FCaption = caption;
    if (FWidget) ShowCaption(*FWidget);
}

// --- group box ---------------------------------------------------------------

TfrxGroupBoxControl::TfrxGroupBoxControl(QObject* owner) : TfrxContainerControl(owner) {}
TfrxGroupBoxControl::~TfrxGroupBoxControl() = default;

QWidget* TfrxGroupBoxControl::MakeWidget(QWidget* parent) { return new QGroupBox(Caption(), parent); }

void TfrxGroupBoxControl::ShowCaption(QWidget& widget) {
    if (auto* box = qobject_cast<QGroupBox*>(&widget)) box->setTitle(Caption());
}

// --- panel -------------------------------------------------------------------

TfrxPanelControl::TfrxPanelControl(QObject* owner) : TfrxContainerControl(owner) {}
TfrxPanelControl::~TfrxPanelControl() = default;

QWidget* TfrxPanelControl::MakeWidget(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // The controls placed on the panel come later and lie above the caption.
    auto* layout = new QVBoxLayout(panel);
    auto* label = new QLabel(Caption(), panel);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return panel;
}

void TfrxPanelControl::ShowCaption(QWidget& widget) {
    if (auto* label = widget.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) label->setText(Caption());
}
