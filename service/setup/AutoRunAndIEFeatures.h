#pragma once
// The autostart entry of the service and the two Internet Explorer feature
// values of the running executable.
#include <QString>
#include <cstdint>

namespace jx::service {

// Three independent steps, each logging its own failure: the autostart value
// `Title` = `ExeName` (HKLM), the browser emulation value and the WebSocket
// connection limits (HKCU), the latter two named by the running executable's
// file name. A key that cannot be opened makes its step do nothing.
void SetAutoRunAndIEFeatures(const QString& Title, const QString& ExeName);

// FEATURE_BROWSER_EMULATION for the installed Internet Explorer: 7000, 8000,
// 9000, else 10000 (also for 11 and when no version can be read). Throws when
// the major version is not a number.
std::int32_t GetIEEmulationValue();

} // namespace jx::service
