#pragma once
// The engine that prepares a report: runs its report pages band by band
// over the data, breaks pages, and collects the outputs as prepared pages.
// Its state (FinalPass, FreeSpace, CurLine...) is what the objects and the
// script read while it runs; the script knows it as "Engine".
#include "report/engine/prepare/AggregateRegistry.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TfrxBand;
class TfrxCustomCrossView;
class TfrxCustomMemoView;
class TfrxDataBand;
class TfrxDataSet;
class TfrxDialogPage;
class TfrxGroupHeader;
class TfrxHighlight;
class TfrxReport;
class TfrxReportPage;
class TfrxSubreport;
class TfrxView;

namespace jx::engine {

class PageBands;
struct BandOutput;
struct DataBandLinks;
struct KeptBlock;
struct Loop;

class TfrxEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool FinalPass READ IsFinalPass)
    Q_PROPERTY(double FreeSpace READ FreeSpace)
    Q_PROPERTY(double CurY READ GetCurY WRITE SetCurY)
    Q_PROPERTY(double CurX READ GetCurX WRITE SetCurX)
    Q_PROPERTY(int CurColumn READ GetCurColumn)
    Q_PROPERTY(double PageWidth READ PageWidth)
    Q_PROPERTY(double PageHeight READ PageHeight)
    Q_PROPERTY(int CurLine MEMBER CurLine)
    Q_PROPERTY(int CurLineThrough MEMBER CurLineThrough)
    Q_PROPERTY(int TotalPages MEMBER TotalPages)
    Q_PROPERTY(int PageNo READ GetPageNo)
    Q_PROPERTY(bool DoublePass READ IsDoublePass)
public:
    explicit TfrxEngine(TfrxReport& report);
    ~TfrxEngine() override;

    // Prepares the report into its PreviewPages (cleared first): one pass,
    // or two when EngineOptions.DoublePass. False when it gave no page or
    // was stopped. Failures of the script or the data throw jx::Exception
    // naming the object.
    // ClearLastReport false keeps the pages prepared before and adds these.
    bool Run(bool ClearLastReport = true);

    // True in a one-pass report and in the second pass of a double-pass one.
    bool FinalPass = true;
    // Line numbers of the band being output (Line, Line#).
    int CurLine = 0;
    int CurLineThrough = 0;
    // Pages of the first pass of a double-pass report (TotalPages#); 0 in a
    // one-pass report.
    int TotalPages = 0;
    bool Terminated = false;

    bool IsFinalPass() const { return FinalPass; }
    bool IsDoublePass() const;
    // The room left on the current page for bands above the page and column
    // footers, in mm; 1e6 on a page of endless height.
    double FreeSpace() const;
    double GetCurY() const { return FCurY; }
    void SetCurY(double y) { FCurY = y; }
    // Where the next band starts across the paper, in mm like CurY: the left
    // margin plus the current column's offset. Set, the bands that follow
    // on this page or column start there.
    double GetCurX() const;
    void SetCurX(double x);
    int GetCurColumn() const { return FPageColumn; }
    // The printable region of the current page, in mm.
    double PageWidth() const;
    double PageHeight() const;
    // The page number as printed (Page#) and the index of the current page.
    int GetPageNo() const { return FPageNo; }
    int CurPage() const { return FPageIndex; }

    // Ends the preparation after the band being output.
    Q_INVOKABLE void StopReport() { Terminated = true; }
    // Ends the current page and starts the next one.
    Q_INVOKABLE void NewPage();
    // Goes on in the next column of a page with columns, or on a new page
    // after the last column.
    Q_INVOKABLE void NewColumn();

    // Answers the report's dialog pages in place of their modal forms (it
    // sets the page's ModalResult); unset, the forms are shown.
    std::function<void(TfrxDialogPage&)> OnRunDialog;

    // The engine's steps.
    // The record loop over each data band of the list.
    void PrintDataBandRows(const QList<TfrxDataBand*>& bands);
    // The group check before a record after the first of a band with groups.
    void HandleGroupChange(TfrxDataBand& band);
    // Output of one band: break when it does not fit, fill its objects,
    // place it, advance. False when the band was not output (invisible).
    bool EmitBand(TfrxBand& band, bool Blank);
    // Output of a record, header or footer: EmitBand, the child band and,
    // for a data band, its aggregates.
    void ShowBand(TfrxBand* band);

private:
    // Passes and pages.
    void RunPass();
    void RunPage(TfrxReportPage& page);
    void StartPage(bool firstOfReportPage, const QSet<QString>& moved = {});
    void EndPage(bool last);
    void EmitPageBand(TfrxBand* band, double top);
    void EmitOverlay();
    void ReprintHeaders(const QSet<QString>& moved = {});
    void EndColumn();
    int PageColumns() const;
    double PageColumnLeft(int column) const;
    // A break because the next band does not fit: the next page column, or
    // a new page; the outermost kept block on this page goes along.
    void BreakForSpace();
    void Break(bool column, const QSet<QString>& moved = {});
    bool PageLimitReached();

    // Blocks kept on one page (KeepTogether, KeepHeader, KeepFooter,
    // KeepChild): a break inside one moves what it printed so far to the
    // new page or column, unless it already starts there.
    int BeginKeep();
    void EndKeep(int id);
    bool TakeKeptBlock(KeptBlock& block);
    void PutKeptBlock(KeptBlock& block);

    // Band output.
    // A band output from the spares, given back empty when it goes: bands
    // nest (child bands, subreports, page breaks), so there is one per depth.
    struct LentOutput;
    void FillBandObjects(TfrxBand& band, bool Blank, BandOutput& out);
    void AddObject(TfrxView& view, BandOutput& out, const TfrxHighlight* highlight);
    // Puts a band output at the current position (objects moved onto the
    // paper); the position does not advance.
    void PlaceBand(TfrxBand& band, BandOutput& out, bool Blank, double left, int column);
    // AllowSplit: prints the pieces of a band that does not fit, breaking
    // between them; `out` is left with the last piece.
    void SplitAcrossBreaks(TfrxBand& band, bool Blank, BandOutput& out);
    // Whether a memo's output left empty as a repeat goes (dmHide), or joins
    // its output right above on the page, which then reaches over it
    // (dmMerge). `left` is where its band goes on the paper.
    bool LeaveOutRepeat(const PreparedObject& o, frx::TfrxDuplicateMerge mode, double left);
    // A memo with FlowTo keeps the lines that fit into its box and gives the
    // rest to that memo, which prints it when its band is output.
    void FlowOver(TfrxCustomMemoView& memo, const TfrxHighlight* highlight);
    // The memo's highlight that holds now (the first of its list), or null.
    const TfrxHighlight* Highlighted(TfrxCustomMemoView& memo, TfrxBand& band);
    // The band's cross tables, each from its place on the band placed at
    // `top`/`left` (mm on the paper) on over the pages it needs; the
    // position goes on below the last one.
    void PrintCrossViews(TfrxBand& band, const BandOutput& out, double top, double left);
    // A table and those beside it (NextCross), each going down the pages
    // the first one uses; the position ends below the lowest.
    struct CrossChain;
    void PrintCrossChain(const std::vector<TfrxCustomCrossView*>& tables, double top, double left);
    // One table from `top`/`left`; answers its first piece's width.
    double PrintCrossView(TfrxCustomCrossView& cross, double top, double left, CrossChain& chain);
    // Tables of the report title go on over pages once the page's top
    // bands are out.
    void PrintTitleCrosses();
    // Subreports: the bands of the subreport's page prepared in place, its
    // objects added to the band output under the view; answers the bottom
    // of the content on the band (mm).
    double PrepareSubreport(TfrxSubreport& subreport, BandOutput& out);
    // The pages that print only through a subreport.
    bool IsSubreportPage(const TfrxReportPage& page) const;
    // The width of one column of a band printed in columns: ColumnWidth, or
    // the band's width shared out.
    static double ColumnWidthOf(const TfrxDataBand& band);
    bool WantsNewPage(const TfrxBand& band) const;

    // Record loop.
    void RunDataBand(TfrxDataBand& band);
    bool DetailCheck(TfrxDataBand& band, const DataBandLinks& links);
    bool PassesFilter(TfrxDataBand& band);
    void ShowGroupFooters(Loop& loop, std::size_t from);
    void ShowFooter(TfrxBand* footer);

    // Blank rows.
    bool EndOfDataFill(TfrxDataBand& band);
    void GroupBreakFill(TfrxDataBand& band, TfrxGroupHeader& group);
    void FillFreeSpace(TfrxDataBand& band, double reserve);

    // Script and expressions.
    void FireEvent(const QString& procedure, QObject* sender);
    jx::script::Value Calc(const QString& expression, TfrxBand* context);
    void CompileMemos();
    void BindAggregate(const std::shared_ptr<const jx::script::Aggregate>& aggregate);
    jx::script::Value SystemVariable(int variable) const;
    std::shared_ptr<const TextStyle> StyleOf(const TfrxCustomMemoView& memo, const TfrxHighlight* highlight);

    // The designed data set and Stretched of the data bands, put back when a
    // band's loop starts (BlankCells False again, the counter rewound),
    // between passes and when the preparation ends (BlankCells stays as the
    // run left it).
    void RememberDataBands();
    void RestoreDataBand(TfrxDataBand& band);
    void RestoreDataBands();

    TfrxReport& FReport;
    TfrxPreviewPages FScratch; // the first pass's pages
    TfrxPreviewPages* FPages = nullptr;
    PreparedPage* FOut = nullptr;
    TfrxReportPage* FPage = nullptr;
    std::unique_ptr<PageBands> FBands;
    AggregateRegistry FAggregates;
    TextMeasurer FMeasurer;
    std::vector<Loop*> FLoops; // running data band loops, outermost first
    TfrxBand* FContext = nullptr; // the band whose expressions are evaluated
    TfrxBand* FEmitting = nullptr;
    TfrxCustomMemoView* FCurrentMemo = nullptr; // the memo "Value" stands for
    double FCurY = 0;

    // The row of side-by-side columns a data band is filling.
    struct ColumnRow {
        TfrxDataBand* band = nullptr;
        int column = 0;
        double top = 0;
        double height = 0;
        int page = -1;
    } FColumnRow;
    // Page columns: the current one (from 1), its left offset, and where
    // columns start on this page.
    int FPageColumn = 1;
    double FColumnLeft = 0;
    double FColumnTop = 0;
    bool FResetPageNumber = false;

    struct KeepMark {
        int id = 0;
        int page = -1;
        std::size_t objects = 0;
        std::size_t bands = 0;
        double y = 0;
        double left = 0;
        bool movable = false; // something else stands above it on its page
        AggregateRegistry::Snapshot totals; // the page's totals where it began
    };
    std::vector<KeepMark> FKeeps;
    int FNextKeep = 0;
    double FPageFooterReserve = 0;
    double FColumnFooterReserve = 0;
    int FPageIndex = -1;
    int FPageNo = 0;
    bool FFirstPageOfReportPage = false;
    bool FPageHasData = false;
    bool FInPageBands = false;
    bool FStoreObjects = true;
    int FShowDepth = 0;
    struct TitleCross {
        std::vector<TfrxCustomCrossView*> tables; // the table and those beside it
        double top = 0;
        double left = 0;
        double below = 0; // the title's height below the table
        double titleBottom = 0;
    };
    std::vector<TitleCross> FTitleCrosses;
    // Subreports being prepared in place: no page breaks, no free-space
    // fills.
    int FSubreportDepth = 0;

    struct Designed {
        QPointer<TfrxDataSet> dataSet;
        QString dataSetName;
        bool stretched = false;
    };
    QHash<TfrxDataBand*, Designed> FDesigned;
    QHash<const TfrxCustomMemoView*, std::shared_ptr<const TextStyle>> FStyles;
    QHash<const TfrxCustomMemoView*, std::shared_ptr<const TextStyle>> FHighlightStyles;
    QHash<QString, QString> FLastTexts; // SuppressRepeated: by view name
    std::vector<std::unique_ptr<BandOutput>> FSpareOutputs;
    QHash<const QMetaObject*, QString> FClassNames; // of the bands placed
};

} // namespace jx::engine
