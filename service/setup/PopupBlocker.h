#pragma once
#include <QString>

namespace jx::service {

// Internet Explorer's popup blocker off for the current user, so that the
// pages may open their print and report windows.
void DisablePopupBlocker();

} // namespace jx::service
