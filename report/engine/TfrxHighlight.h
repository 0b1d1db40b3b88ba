#pragma once
// A memo's highlight: when Condition (an expression) is true while the memo
// gets its data, the memo prints with this font and fill instead of its own.
#include "report/engine/TfrxFont.h"

#include <QColor>
#include <QString>

class TfrxHighlight {
    Q_GADGET
    Q_PROPERTY(QString Condition MEMBER Condition)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(bool ApplyFont MEMBER ApplyFont)
    Q_PROPERTY(bool ApplyFill MEMBER ApplyFill)
    Q_PROPERTY(bool Visible MEMBER Visible)
public:
    QString Condition;
    TfrxFont Font = redFont();
    // Fill colour; invalid means none.
    QColor Color;
    bool ApplyFont = true;
    bool ApplyFill = true;
    // False hides the memo while the condition holds.
    bool Visible = true;

    bool IsActive() const { return !Condition.trimmed().isEmpty(); }

    friend bool operator==(const TfrxHighlight&, const TfrxHighlight&) = default;

private:
    static TfrxFont redFont() {
        TfrxFont f;
        f.Color = QColor(Qt::red);
        return f;
    }
};
