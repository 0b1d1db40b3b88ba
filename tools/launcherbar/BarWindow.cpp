#include "tools/launcherbar/BarWindow.h"

#include "tools/launcherbar/LauncherBar.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace jx::launcherbar {

namespace {
constexpr int kBarWidth = 120;
}

QRect BarWindow::defaultPlace() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, kBarWidth, 600);
    return QRect(work.left(), work.top(), kBarWidth, work.height());
}

BarWindow::BarWindow(LauncherBar& bar, QWidget* parent) : QWidget(parent), bar_(bar) {
    setWindowTitle(QStringLiteral("VIVOzeZivi"));
    auto* layout = new QVBoxLayout(this);
    for (const char* command : {"最大化", "还原", "最前", "位置", "关闭"}) {
        const QString text = QString::fromUtf8(command);
        auto* button = new QPushButton(text, this);
        connect(button, &QPushButton::clicked, this, [this, text] { bar_.send(text); });
        layout->addWidget(button);
    }
    auto* rect = new QPushButton(QStringLiteral("发送位置"), this);
    connect(rect, &QPushButton::clicked, this, [this] { bar_.send(rectText(bar_.rect())); });
    layout->addWidget(rect);
    url_ = new QLineEdit(this);
    url_->setPlaceholderText(QStringLiteral("URL"));
    layout->addWidget(url_);
    auto* open = new QPushButton(QStringLiteral("打开"), this);
    connect(open, &QPushButton::clicked, this, [this] {
        if (!url_->text().trimmed().isEmpty()) bar_.send(url_->text().trimmed());
    });
    connect(url_, &QLineEdit::returnPressed, open, &QPushButton::click);
    layout->addWidget(open);
    log_ = new QListWidget(this);
    layout->addWidget(log_, 1);
    connect(&bar_, &LauncherBar::received, this, &BarWindow::note);
    setGeometry(bar_.rect());
}

void BarWindow::note(const QString& text) {
    log_->addItem(text);
    while (log_->count() > 50) delete log_->takeItem(0);
    log_->scrollToBottom();
}

void BarWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    bar_.setRect(frameGeometry());
}

void BarWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bar_.setRect(frameGeometry());
}

} // namespace jx::launcherbar
