#include "tests/fuzz/FuzzTarget.h"

#include "platform/desktop/MessageBox.h"

#include <QApplication>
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
    (void)application;
}

} // namespace jx::fuzz
