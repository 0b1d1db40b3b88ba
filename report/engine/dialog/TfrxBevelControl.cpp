#include "report/engine/dialog/TfrxBevelControl.h"

#include <QFrame>

TfrxBevelControl::TfrxBevelControl(QObject* owner) : TfrxDialogControl(owner) { TabStop = false; }
TfrxBevelControl::~TfrxBevelControl() = default;

QWidget* TfrxBevelControl::MakeWidget(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setFrameShadow(Style == frxdlg::bsRaised ? QFrame::Raised : QFrame::Sunken);
    switch (Shape) {
    case frxdlg::bsBox: frame->setFrameShape(QFrame::Panel); break;
    case frxdlg::bsFrame: frame->setFrameShape(QFrame::Box); break;
    case frxdlg::bsTopLine:
    case frxdlg::bsBottomLine: frame->setFrameShape(QFrame::HLine); break;
    case frxdlg::bsLeftLine:
    case frxdlg::bsRightLine: frame->setFrameShape(QFrame::VLine); break;
    case frxdlg::bsSpacer: frame->setFrameShape(QFrame::NoFrame); break;
    }
    return frame;
}

void TfrxBevelControl::WidgetPlaced(QWidget& widget) {
    // Lines lie along one edge of the bevel's place.
    const QRect r = widget.geometry();
    switch (Shape) {
    case frxdlg::bsTopLine: widget.setGeometry(r.left(), r.top(), r.width(), 2); break;
    case frxdlg::bsBottomLine: widget.setGeometry(r.left(), r.bottom() - 1, r.width(), 2); break;
    case frxdlg::bsLeftLine: widget.setGeometry(r.left(), r.top(), 2, r.height()); break;
    case frxdlg::bsRightLine: widget.setGeometry(r.right() - 1, r.top(), 2, r.height()); break;
    default: break;
    }
}
