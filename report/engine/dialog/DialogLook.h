#pragma once
// Fonts and colours of dialog pages and controls on their widgets.
#include "report/engine/TfrxFont.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace jx::engine {

// The font in pixels: templates measure dialogs in screen pixels, so texts
// keep to their places whatever the screen's resolution. Windows family
// names go through the font mapping.
QFont DialogFont(const TfrxFont& font);
// The font and its colour on the widget (and the widgets inside it).
void ApplyDialogFont(QWidget& widget, const TfrxFont& font);
// `field`: the colour of an input field (edits, lists); otherwise the
// widget's background.
void ApplyDialogColor(QWidget& widget, const QColor& color, bool field);

} // namespace jx::engine
