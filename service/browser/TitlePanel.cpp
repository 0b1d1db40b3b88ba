#include "service/browser/TitlePanel.h"

#include "service/browser/ShellTexts.h"
#include "service/resources/ProgramIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace jx::service {

namespace {

constexpr int kHeight = 36;
constexpr int kBorder = 1;
const QColor kBorderColour(197, 197, 197);
const QColor kPanelColour(232, 243, 255);
constexpr QPoint kImagePos(6, 1);
constexpr int kImageSize = 32;
constexpr QPoint kLabelPos(42, 11);
// "退出" keeps its distance from the right edge as designed (656 of 773).
constexpr int kButtonTop = 6;
constexpr QSize kButtonSize(75, 25);
constexpr int kButtonRightGap = 42;

void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TitlePanel::TitlePanel(QWidget* parent)
    : QFrame(parent),
      Panel1_(new QWidget(this)),
      Label1_(new QLabel(kShellCaption, Panel1_)),
      Image1_(new QLabel(Panel1_)),
      Button2_(new QPushButton(kExitButtonCaption, Panel1_)) {
    setObjectName(QStringLiteral("Panel2"));
    Panel1_->setObjectName(QStringLiteral("Panel1"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    Image1_->setObjectName(QStringLiteral("Image1"));
    Button2_->setObjectName(QStringLiteral("Button2"));

    setFixedHeight(kHeight);
    fill(this, kBorderColour);
    fill(Panel1_, kPanelColour);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->setSpacing(0);
    layout->addWidget(Panel1_);

    Image1_->setGeometry(QRect(kImagePos, QSize(kImageSize, kImageSize)));
    Image1_->setAttribute(Qt::WA_TranslucentBackground);
    Image1_->setPixmap(ApplicationIcon().pixmap(kImageSize, kImageSize));
    Label1_->move(kLabelPos);
    Label1_->adjustSize();
    Button2_->resize(kButtonSize);
    Button2_->setFocusPolicy(Qt::TabFocus);
}

void TitlePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Button2_->move(width() - 2 * kBorder - kButtonRightGap - kButtonSize.width(), kButtonTop);
}

} // namespace jx::service
