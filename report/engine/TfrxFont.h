#pragma once
// The font of a memo view: family, size in points, style and colour.
#include "report/engine/TfrxTypes.h"

#include <QColor>
#include <QFont>
#include <QString>

class TfrxFont {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(double Size MEMBER Size)
    Q_PROPERTY(frx::TfrxFontStyles Style MEMBER Style)
    Q_PROPERTY(QColor Color MEMBER Color)
public:
    QString Name = QStringLiteral("宋体");
    double Size = 9;
    frx::TfrxFontStyles Style;
    QColor Color = QColor(Qt::black);

    QFont toQFont() const;
    static TfrxFont fromQFont(const QFont& font, const QColor& color = QColor(Qt::black));

    friend bool operator==(const TfrxFont&, const TfrxFont&) = default;
};
