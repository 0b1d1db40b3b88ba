#pragma once
// Display formats of float fields: digit placeholders "0" (always shown) and
// "#" (shown when significant), one "." and "," for thousands, as in
// "#0.00" or "#,##0.###". Any other format shows the plain text of the value.
#include <QString>

namespace jx::data {

QString formatFloat(const QString& format, double value);

} // namespace jx::data
