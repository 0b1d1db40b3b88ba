#pragma once
// The views of dot-matrix pages: memos in the printer's fixed-pitch type
// (FontStyle: pitch 10, 12 or 15 characters per inch, condensed, wide,
// bold, italic, underlined), lines, and printer commands, which only a
// dot-matrix printer understands and an ordinary page leaves out.
#include "report/engine/TfrxDMPPage.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"

class TfrxDMPMemoView : public TfrxMemoView {
    Q_OBJECT
    Q_PROPERTY(frxdmp::TfrxDMPFontStyles FontStyle MEMBER FontStyle)
    Q_PROPERTY(bool TruncOutboundText MEMBER TruncOutboundText)
public:
    explicit TfrxDMPMemoView(QObject* owner = nullptr);
    ~TfrxDMPMemoView() override;

    // Prints in the font of its type (the memo's Font is put back after).
    void BeforePrint() override;
    void AfterPrint() override;

    // The font and extra spacing (mm between characters) of a type: a
    // fixed-pitch font whose characters are one grid column wide.
    static TfrxFont FontOf(frxdmp::TfrxDMPFontStyles style, double& charSpacing);
    // The type it prints in: its own, else its page's.
    frxdmp::TfrxDMPFontStyles PrintStyle() const;

    frxdmp::TfrxDMPFontStyles FontStyle;
    // Text beyond the memo's width is cut off.
    bool TruncOutboundText = true;

private:
    TfrxFont FSavedFont;
    double FSavedCharSpacing = 0;
    bool FSavedClipped = true;
};

class TfrxDMPLineView : public TfrxLineView {
    Q_OBJECT
public:
    using TfrxLineView::TfrxLineView;
};

class TfrxDMPCommand : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(QString Command MEMBER Command)
public:
    using TfrxView::TfrxView;
    QString Command;
};
