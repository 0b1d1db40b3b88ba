#pragma once
// Preparing the workstation for a web application address: trusted site,
// zone values, popup blocker, COM registrations; then the browser window.
#include <QString>
#include <functional>

namespace jx::service {

// In one guarded block: AddTrustedSite, DisablePopupBlocker, then the
// registration of libostrel.so and of libjxinterface.so when they lie in
// `programFolder`. An exception that escapes a step is logged and skips the
// rest of the block. The tray window runs this before it opens the browser.
void RunEnvironmentSteps(const QString& Address, const QString& programFolder);

// The steps above unless the trimmed address is empty, then
// `createBrowserShellWindow` in every case: the browser shell window becomes
// the main window. `programFolder` is the running executable's folder unless
// given.
void SetupRunEnvironment(const QString& Address, const std::function<void()>& createBrowserShellWindow,
                         const QString& programFolder = QString());

} // namespace jx::service
