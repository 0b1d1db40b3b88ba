#include "service/tray/TrayWindowLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace jx::service {

namespace {

QLabel* addLabel(QFrame& panel, const QString& name, const QString& text, QPoint at, bool bold = false) {
    auto* label = new QLabel(text, &panel);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->adjustSize();
    label->move(at);
    return label;
}

// A 1-pixel silver line that follows the window's width.
void addLine(QFrame& panel, const QString& name, QRect geometry) {
    auto* line = new QFrame(&panel);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    line->setPalette(palette);
    line->setGeometry(geometry);
}

} // namespace

void BuildTrayWindowPanel(QWidget& window, QFrame*& pnlTop) {
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlTop = new QFrame(&window);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::NoFrame);
    pnlTop->setAutoFillBackground(true);
    QPalette palette = pnlTop->palette();
    palette.setColor(QPalette::Window, Qt::white);
    pnlTop->setPalette(palette);
    layout->addWidget(pnlTop);

    addLabel(*pnlTop, QStringLiteral("Label2"), QStringLiteral("打印设置"), {19, 16}, true);
    addLine(*pnlTop, QStringLiteral("Shape1"), {79, 23, 452, 1});
    addLabel(*pnlTop, QStringLiteral("Label1"), QStringLiteral("服务端口："), {39, 48});
    addLabel(*pnlTop, QStringLiteral("Label3"), QStringLiteral("主页设置"), {19, 87}, true);
    addLine(*pnlTop, QStringLiteral("Shape2"), {79, 94, 452, 1});
    addLabel(*pnlTop, QStringLiteral("Label5"), QStringLiteral("首页地址："), {39, 120});

    QLabel* notice = addLabel(*pnlTop, QStringLiteral("Label4"), kOwnerNotice, {354, 172});
    notice->setFont(QFont(QStringLiteral("微软雅黑"), notice->font().pointSize()));
    notice->setGeometry(354, 172, 188, 17);
    notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QLineEdit* AddEdit(QFrame& panel, const QString& text, const QRect& geometry) {
    auto* edit = new QLineEdit(text, &panel);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace jx::service
