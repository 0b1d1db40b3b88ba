// The browser shell window beside the launcher bar: the texts the two
// exchange, and the strip right of the bar that the window fills.
#include "service/browser/TMainForm1.h"

#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"
#include "platform/log/Logger.h"
#include "service/browser/CommaText.h"
#include "service/browser/LauncherArguments.h"
#include "service/browser/ShellTexts.h"
#include "service/browser/StandardErrorBox.h"
#include "service/browser/WorkArea.h"
#include "service/setup/ForegroundWindow.h"
#include "service/setup/TextConversion.h"

#include <QApplication>

namespace jx::service {

namespace {

// Sets the flag for one bar command and clears it when the command ends,
// however it ends.
class ReceiveScope {
public:
    explicit ReceiveScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReceiveScope() { flag_ = false; }
    ReceiveScope(const ReceiveScope&) = delete;
    ReceiveScope& operator=(const ReceiveScope&) = delete;

private:
    bool& flag_;
};

int rightOf(const QRect& r) { return r.x() + r.width(); }
int bottomOf(const QRect& r) { return r.y() + r.height(); }

} // namespace

QRect TMainForm1::outerBounds() const { return frameGeometry(); }

void TMainForm1::setOuterBounds(const QRect& bounds) {
    // The frame the window system adds around the client area, once shown.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    move(bounds.topLeft());
    resize(bounds.size() - frame);
}

QString TMainForm1::PositionReport() const {
    const QRect b = outerBounds();
    return QStringLiteral("%1,%2,%3,%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
}

bool TMainForm1::SendToHost(const QString& text) {
    if (BeginReceive_ || !registry_) return false;
    const copydata::WindowHandle bar = registry_->FindWindow(kLauncherBarClass, kLauncherBarTitle);
    if (bar.isNull()) return false;
    try {
        registry_->SendCopyData(bar, 0, text);
        return true;
    } catch (const Exception& e) {
        log::PostLog(log::Level::Warning, QStringLiteral("launcher bar: ") + e.message());
        return false;
    }
}

void TMainForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    reportBoundsChange();
}

void TMainForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    reportBoundsChange();
}

void TMainForm1::reportBoundsChange() {
    const QRect bounds = outerBounds();
    if (bounds == lastBounds_) return;
    lastBounds_ = bounds;
    SendToHost(PositionReport());
}

void TMainForm1::placeBesideBar() {
    move(besideBarLeft(SRect_), SRect_.Top);
    resize(width(), SRect_.Bottom);
}

qint64 TMainForm1::HandleCopyData(const copydata::CopyDataMessage& message) {
    ReceiveScope receiving(BeginReceive_);
    if (message.text.isEmpty()) return 0;
    const QStringList items = SplitCommaText(message.text);
    if (items.size() != 1) {
        applyBarRect(items);
        return 0;
    }
    const QString& item = items.first();
    if (item == kBarMaximize || item == kBarRestore) {
        HandleSysCommand(SysCommand::Maximize);
    } else if (item == kBarToFront) {
        bringToFront();
    } else if (item == kBarPosition) {
        BeginReceive_ = false;
        SendToHost(PositionReport());
    } else if (item == kBarClose) {
        closeOnBarRequest();
    } else {
        NavigateTo(item);
    }
    return 0;
}

void TMainForm1::applyBarRect(const QStringList& items) {
    // Each number is kept as soon as it is read; a bad one ends the command.
    qint32* const fields[] = {&SRect_.Left, &SRect_.Top, &SRect_.Right, &SRect_.Bottom};
    try {
        for (int i = 0; i < 4; ++i) {
            if (i >= items.size()) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(i));
            *fields[i] = StrToInt(items[i]);
        }
    } catch (const Exception& e) {
        ShowStandardErrorBox(e.message());
        return;
    }
    placeBesideBar();
}

void TMainForm1::bringToFront() {
    raise();
    ForceForegroundWindow(this);
}

void TMainForm1::closeOnBarRequest() {
    // The program ends either way: at once when the question is answered
    // Yes, otherwise when the application's loop returns.
    environment_.terminateApplication();
    close();
}

bool TMainForm1::isStrip(const QRect& bounds, const QRect& workArea) const {
    // Only a strip the window was put into: with no bar width and nothing
    // saved, a window maximised at the work area's left edge is no strip.
    const bool saved = MRect_.Right != 0 && MRect_.Bottom != 0;
    return saved && bounds.y() == 0 && bounds.x() == SRect_.Right && rightOf(bounds) == rightOf(workArea) &&
           bottomOf(bounds) == bottomOf(workArea);
}

void TMainForm1::fillStrip(const QRect& workArea) {
    changingState_ = true;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    setOuterBounds(QRect(SRect_.Right, 0, rightOf(workArea) - SRect_.Right, bottomOf(workArea)));
    raise();
    show();
    changingState_ = false;
}

void TMainForm1::HandleSysCommand(SysCommand command) {
    switch (command) {
    case SysCommand::Maximize: {
        const QRect workArea = DesktopWorkArea();
        if (workArea.isEmpty()) return;
        const QRect bounds = outerBounds();
        if (isStrip(bounds, workArea)) {
            BeginReceive_ = true;
            changingState_ = true;
            setOuterBounds(QRect(MRect_.Left, MRect_.Top, MRect_.Right, MRect_.Bottom));
            changingState_ = false;
            BeginReceive_ = false;
            SendToHost(PositionReport());
            return;
        }
        if (SRect_.Left == 0 && SRect_.Right == 0) SendToHost(kBarPosition);  // may answer within the call
        if (SRect_.Right != 0) {
            // Bounds to come back to: those before the window system maximised it.
            const QRect normal = isMaximized() ? normalGeometry() : bounds;
            MRect_ = {normal.x(), normal.y(), normal.width(), normal.height()};
            fillStrip(workArea);
            SendToHost(PositionReport());
        } else if (!isMaximized()) {
            changingState_ = true;
            showMaximized();
            changingState_ = false;
        }
        return;
    }
    case SysCommand::Minimize:
        changingState_ = true;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !window->isMinimized()) window->showMinimized();
        if (!isMinimized()) showMinimized();
        changingState_ = false;
        return;
    case SysCommand::Other:
        return;
    }
}

} // namespace jx::service
