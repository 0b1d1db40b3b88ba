#pragma once
// Colours as the template file writes them: Windows colour numbers (blue in
// the high byte: $00BBGGRR, as decimal or "$" hexadecimal), the named
// colours ("clRed", "clMoneyGreen"), system colours by name or number
// ("clWindowText", -16777208), and "clNone".
#include <QColor>
#include <QString>
#include <optional>

namespace jx::engine {

// The colour a file text stands for (invalid for clNone and clDefault);
// nullopt when the text is no colour. System colours take the values of a
// standard Windows desktop.
std::optional<QColor> colorFromFile(const QString& text);

// The file text of a colour: "clNone" for an invalid one, otherwise the
// colour number in decimal.
QString colorToFile(const QColor& color);

} // namespace jx::engine
