#pragma once
// A memo's highlight: when Condition (an expression) is true while the memo
// gets its data, the memo prints with this font, fill and frame instead of
// its own (each as its Apply* says), or not at all.
#include "report/engine/TfrxFill.h"
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxFrame.h"

#include <QColor>
#include <QString>

class TfrxHighlight {
    Q_GADGET
    Q_PROPERTY(QString Condition MEMBER Condition)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(frxfill::TfrxFillType FillType MEMBER FillType)
    Q_PROPERTY(TfrxFill Fill MEMBER Fill)
    Q_PROPERTY(TfrxFrame Frame MEMBER Frame)
    Q_PROPERTY(bool ApplyFont MEMBER ApplyFont)
    Q_PROPERTY(bool ApplyFill MEMBER ApplyFill)
    Q_PROPERTY(bool ApplyFrame MEMBER ApplyFrame)
    Q_PROPERTY(bool Visible MEMBER Visible)
public:
    QString Condition;
    TfrxFont Font = redFont();
    // Fill colour (the brush's back colour, "Fill.BackColor" in the file);
    // invalid means none.
    QColor Color;
    // A fill beyond the plain colour: a pattern, a gradient or glass.
    frxfill::TfrxFillType FillType = frxfill::ftBrush;
    TfrxFill Fill;
    TfrxFrame Frame;
    bool ApplyFont = true;
    bool ApplyFill = true;
    bool ApplyFrame = false;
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
