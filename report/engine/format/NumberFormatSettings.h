#pragma once
// The separators numbers are written and read with.
#include <QString>

namespace jx::format {

struct NumberFormatSettings {
    QString DecimalSeparator = QStringLiteral(".");
    QString ThousandSeparator = QStringLiteral(",");
};

// The engine's default settings: the separators of the user's locale.
NumberFormatSettings DefaultNumberFormatSettings();

} // namespace jx::format
