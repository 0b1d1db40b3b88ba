#pragma once
// Text views. The text may hold expressions between ExpressionDelimiters
// ("[,]": "Total: [SUM(<Orders."Qty">)]"); values are shown through
// DisplayFormat.
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxFormat.h"
#include "report/engine/TfrxHighlight.h"
#include "report/engine/TfrxView.h"

#include <QHash>
#include <QVariant>
#include <QVector>
#include <memory>

namespace jx::script {
class TextTemplate;
}

class TfrxCustomMemoView : public TfrxStretcheable {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool AllowExpressions MEMBER AllowExpressions)
    Q_PROPERTY(QString ExpressionDelimiters MEMBER ExpressionDelimiters)
    Q_PROPERTY(TfrxFormat DisplayFormat MEMBER DisplayFormat)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
    Q_PROPERTY(frx::TfrxHAlign HAlign MEMBER HAlign)
    Q_PROPERTY(frx::TfrxVAlign VAlign MEMBER VAlign)
    Q_PROPERTY(bool WordWrap MEMBER WordWrap)
    Q_PROPERTY(bool Clipped MEMBER Clipped)
    Q_PROPERTY(bool AutoWidth MEMBER AutoWidth)
    Q_PROPERTY(bool HideZeros MEMBER HideZeros)
    Q_PROPERTY(bool SuppressRepeated MEMBER SuppressRepeated)
    Q_PROPERTY(frx::TfrxDuplicateMerge Duplicates MEMBER Duplicates)
    Q_PROPERTY(double GapX MEMBER GapX)
    Q_PROPERTY(double GapY MEMBER GapY)
    Q_PROPERTY(double LineSpacing MEMBER LineSpacing)
    Q_PROPERTY(double CharSpacing MEMBER CharSpacing)
    Q_PROPERTY(double ParagraphGap MEMBER ParagraphGap)
    Q_PROPERTY(int Rotation MEMBER Rotation)
    Q_PROPERTY(bool Underlines MEMBER Underlines)
    Q_PROPERTY(bool AllowHTMLTags MEMBER AllowHTMLTags)
    Q_PROPERTY(QString FlowTo MEMBER FlowTo)
    Q_PROPERTY(TfrxHighlight Highlight MEMBER Highlight)
public:
    explicit TfrxCustomMemoView(QObject* owner = nullptr);
    ~TfrxCustomMemoView() override;

    // The memo's text; lines are separated by "\r\n".
    const QString& Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
    // The same text, under the name the engine's steps use.
    const QString& Memo() const { return FText; }
    void SetMemo(const QString& text) { FText = text; }

    bool AllowExpressions = true;
    QString ExpressionDelimiters = QStringLiteral("[,]");
    TfrxFormat DisplayFormat;
    TfrxFont Font;
    frx::TfrxHAlign HAlign = frx::haLeft;
    frx::TfrxVAlign VAlign = frx::vaTop;
    bool WordWrap = true;
    bool Clipped = true;
    bool AutoWidth = false;
    bool HideZeros = false;
    bool SuppressRepeated = false;
    // A value repeated from the row above, on the same page and in the same
    // group: dmClear prints the memo empty (as SuppressRepeated does),
    // dmHide leaves it out, dmMerge makes the memo above reach down over it.
    frx::TfrxDuplicateMerge Duplicates = frx::dmShow;
    // Inner margins in mm, extra space between lines and characters in mm.
    double GapX = 0.5;
    double GapY = 0.25;
    double LineSpacing = 0.5;
    double CharSpacing = 0;
    // How far the first line of each paragraph is indented, in mm.
    double ParagraphGap = 0;
    int Rotation = 0;
    // Ruled lines under every text line, down to the memo's bottom.
    bool Underlines = false;
    // The text's <b>, <i>, <u>, <s>, <sub>, <sup>, <font color> and <br>
    // tags change how it looks instead of printing.
    bool AllowHTMLTags = false;
    // The memo (by name) that prints what does not fit into this one.
    QString FlowTo;
    TfrxHighlight Highlight;
    // The format's list of highlight conditions (its Highlights element, kept
    // and written back as the file had it): the first that holds applies,
    // and the single Highlight is not used beside it. Never stored.
    QVector<TfrxHighlight> Highlights;
    // What the data step got: the field's value, or the value of the text's
    // last expression; null otherwise. Never stored.
    QVariant Value;

    // Takes the text that flowed over from another memo: printed as it is,
    // its brackets no expressions.
    void TakeFlowedText(const QString& text);

    // The fill outputs paint for a highlight of this memo when it is more
    // than the plain colour; null otherwise.
    std::shared_ptr<const TfrxAreaFill> HighlightFill(const TfrxHighlight& highlight) const;

    // The text of a value under a display format (DisplayFormat when none is
    // given): numbers by FormatStr (with the Chinese codes "cn" and "ccn"),
    // dates by FormatDateTime, Booleans by "false text,true text"; a null
    // value gives "". A value the kind cannot format gives its plain text.
    QString FormatData(const QVariant& Value, const TfrxFormat* AFormat = nullptr) const;

    // The data step: a data field memo takes the field's text (through
    // DisplayFormat when it has a kind), or prints empty once its band has
    // appended blank rows after its data; otherwise the expressions in the
    // text are replaced by their values. Expression failures throw.
    void BeforePrint() override;
    void GetData() override;
    void AfterPrint() override;

    // The compiled expressions of the text, made with the report's script
    // on first use and again when the text or the delimiters change.
    // ClearExpressions drops them (a new preparation compiles anew). An
    // expression may end in a format tag of its own ("[<Sum> #n%2.2f]",
    // "[Date #dyyyy-mm-dd]", "[<Paid> #b否,是]"), which overrides
    // DisplayFormat for its value.
    const jx::script::TextTemplate& Expressions();
    void ClearExpressions();

    // Splits a format tag off an expression's text: true and the format
    // when it ends in " #n...", " #d..." or " #b...", with the expression
    // left in `expression`.
    static bool SplitFormatTag(QString& expression, TfrxFormat& format);

private:
    QString FText;
    QString FSavedText;
    bool FSaved = false;
    bool FFlowed = false;
    std::shared_ptr<const jx::script::TextTemplate> FExpressions;
    QHash<const void*, TfrxFormat> FTagFormats; // by compiled expression
    QString FExpressionsText;
    QString FExpressionsDelimiters;
    mutable std::shared_ptr<const TfrxAreaFill> FHighlightFill;
};

class TfrxMemoView : public TfrxCustomMemoView {
    Q_OBJECT
public:
    using TfrxCustomMemoView::TfrxCustomMemoView;
};

// A memo the designer fills with a system value or an aggregate
// ("[Page#] / [TotalPages#]", "[DATE]", "[SUM(<d."x">,MasterData1)]"); it
// prints like any memo.
class TfrxSysMemoView : public TfrxCustomMemoView {
    Q_OBJECT
public:
    using TfrxCustomMemoView::TfrxCustomMemoView;
};
