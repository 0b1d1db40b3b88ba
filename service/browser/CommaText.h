#pragma once
#include <QString>
#include <QStringList>

namespace jx::service {

// Items of a comma text as the launcher bar writes them: commas separate
// items, so do unquoted blanks (and control characters); an item in double
// quotes may hold both, "" in it being one quote. Blanks around items and
// separators are dropped; two commas in a row, or a comma at the very end,
// give an empty item.
QStringList SplitCommaText(const QString& text);

} // namespace jx::service
