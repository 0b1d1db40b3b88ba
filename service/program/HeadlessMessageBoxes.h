#pragma once
// Without a display nobody can answer a message box: a box shown there would
// hold the service forever. Such boxes are written to standard error instead
// and answered the way that changes least (OK; No to questions).
#include "platform/desktop/MessageBox.h"

namespace jx::service {

// True on the platforms that show nothing (offscreen, minimal).
bool RunsWithoutDisplay();

class HeadlessMessageBoxes : public desktop::MessageBoxPresenter {
public:
    // One line on standard error: "box <caption>|<text>", line ends as blanks.
    desktop::Answer show(const desktop::MessageBoxRequest& request) override;
};

} // namespace jx::service
