#pragma once
#include <QString>

namespace jx::service {

// The application's own box for a failure nobody else handled: the message,
// the application's title as caption, the error icon.
void ShowStandardErrorBox(const QString& message);

} // namespace jx::service
