#include "tests/fuzz/FuzzTarget.h"

#include "platform/desktop/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <memory>

namespace jx::fuzz {

namespace {

// Boxes would wait for a user: every one is answered as if closed at once.
class SilentBoxes : public desktop::MessageBoxPresenter {
public:
    desktop::Answer show(const desktop::MessageBoxRequest& request) override {
        return request.buttons == desktop::Buttons::Ok ? desktop::Answer::Ok : desktop::Answer::Cancel;
    }
};

// A dialog a template's script shows itself (DialogPage1.ShowModal) is
// closed as soon as its loop runs, as with the window's close button (Esc
// would click the template's Cancel button, which may close nothing).
class CloseDialogs : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QMetaObject::invokeMethod(dialog, &QWidget::close, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void PrepareProcess() {
    static int argc = 1;
    static char name[] = "jx_fuzz";
    static char* argv[] = {name, nullptr};
    static const auto application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    static const desktop::PresenterGuard boxes(std::make_shared<SilentBoxes>());
    static CloseDialogs dialogs;
    static const bool filtered = (application->installEventFilter(&dialogs), true);
    (void)filtered;
}

} // namespace jx::fuzz
