#include "report/engine/format/NumberFormatSettings.h"

#include <QLocale>

namespace jx::format {

NumberFormatSettings DefaultNumberFormatSettings() {
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint(), locale.groupSeparator()};
}

} // namespace jx::format
