#pragma once
// Set-up failures are only logged: the fixed text, then the reason.
#include "platform/core/Exception.h"
#include "platform/log/Logger.h"

namespace jx::service {

inline void LogSetupFailure(const QString& text, const std::exception& e) {
    log::PostLog(log::Level::Error, text + messageOf(e));
}

} // namespace jx::service
