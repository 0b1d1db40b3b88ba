#pragma once
// The listening ports of the print server.
#include <QString>
#include <QtGlobal>

namespace jx::service {

// The port a text names: a decimal integer (surrounding blanks allowed) from
// 1 to 65535. Anything else throws jx::Exception saying why; a number out of
// range is refused rather than cut to 16 bits.
quint16 PortFromText(const QString& text);

// The second listening port, where Flash clients ask for their socket policy:
// 843, unless the environment variable JX_FLASH_POLICY_PORT names another
// (0 takes a free one), so that several services or test runs can share a
// machine.
quint16 FlashPolicyPort();

} // namespace jx::service
