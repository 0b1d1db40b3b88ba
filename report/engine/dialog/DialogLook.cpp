#include "report/engine/dialog/DialogLook.h"

#include "platform/fonts/WindowsFontAliases.h"

#include <QPalette>
#include <QWidget>

namespace jx::engine {

QFont DialogFont(const TfrxFont& font) {
    QFont f = font.toQFont();
    const QString mapped = jx::fonts::MappedFamily(font.Name);
    if (!mapped.isEmpty()) f.setFamilies({mapped, font.Name});
    f.setPixelSize(qMax(1, qRound(font.Size * 96.0 / 72.0)));
    return f;
}

void ApplyDialogFont(QWidget& widget, const TfrxFont& font) {
    widget.setFont(DialogFont(font));
    if (!font.Color.isValid()) return;
    QPalette palette = widget.palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, font.Color);
    widget.setPalette(palette);
}

void ApplyDialogColor(QWidget& widget, const QColor& color, bool field) {
    QPalette palette = widget.palette();
    if (field) {
        palette.setColor(QPalette::Base, color);
    } else {
        palette.setColor(QPalette::Window, color);
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

} // namespace jx::engine
