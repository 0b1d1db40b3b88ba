// The engine's passes, pages and script hooks.
#include "report/engine/prepare/TfrxEngine.h"

#include "platform/core/Exception.h"
#include "report/engine/ReportScriptHost.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/dialog/RunDialogs.h"
#include "report/engine/format/MemoChineseFormats.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"
#include "report/engine/script/ScriptEngine.h"

#include <algorithm>

namespace jx::engine {

using jx::script::Value;

TfrxEngine::TfrxEngine(TfrxReport& report) : FReport(report) { setObjectName(QStringLiteral("Engine")); }
TfrxEngine::~TfrxEngine() = default;

bool TfrxEngine::IsDoublePass() const { return FReport.EngineOptions.DoublePass; }

double TfrxEngine::FreeSpace() const {
    if (!FPage) return 0;
    if (FPage->EndlessHeight || FSubreportDepth > 0) return 1e6;
    return FPage->PaperHeight - FPage->BottomMargin - FPageFooterReserve - FColumnFooterReserve - FCurY;
}

double TfrxEngine::GetCurX() const { return (FPage ? FPage->LeftMargin : 0) + FColumnLeft; }

void TfrxEngine::SetCurX(double x) { FColumnLeft = x - (FPage ? FPage->LeftMargin : 0); }

double TfrxEngine::PageWidth() const { return FPage ? FPage->PaperWidth - FPage->LeftMargin - FPage->RightMargin : 0; }

double TfrxEngine::PageHeight() const { return FPage ? FPage->PaperHeight - FPage->TopMargin - FPage->BottomMargin : 0; }

namespace {

// The report's script answers system variables and aggregates from this
// engine while it runs, and from nothing afterwards.
class ScriptHooks {
public:
    ScriptHooks(TfrxReportScriptHost& host) : FHost(host) {}
    ~ScriptHooks() {
        FHost.SystemVariables = nullptr;
        FHost.AggregateValues = nullptr;
        FHost.AggregateCompiled = nullptr;
        FHost.CurrentValue = nullptr;
    }

private:
    TfrxReportScriptHost& FHost;
};

template <typename F>
auto namedFailure(const QString& name, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const jx::Exception& e) {
        throw jx::Exception(name.isEmpty() ? e.message() : QStringLiteral("%1：%2").arg(name, e.message()));
    }
}

bool holdsRecords(TfrxDataSet* dataSet) {
    if (!dataSet) return false;
    dataSet->First();
    return !dataSet->Eof();
}

} // namespace

bool TfrxEngine::Run(bool clearLastReport) {
    TfrxPreviewPages& result = FReport.PreviewPages();
    if (clearLastReport) result.Clear();
    Terminated = false;
    TotalPages = 0;
    CurLine = CurLineThrough = 0;
    FAggregates.Clear();
    FStyles.clear();
    FHighlightStyles.clear();
    FLastTexts.clear();

    TfrxReportScriptHost& host = FReport.ScriptHost();
    ScriptHooks hooks(host);
    host.SystemVariables = [this](jx::script::SystemVariable v) { return SystemVariable(int(v)); };
    host.AggregateValues = [this](const jx::script::Aggregate& a) { return FAggregates.ValueOf(a); };
    host.AggregateCompiled = [this](const std::shared_ptr<const jx::script::Aggregate>& a) { BindAggregate(a); };
    host.CurrentValue = [this] { return FCurrentMemo ? Value::fromVariant(FCurrentMemo->Value) : Value(); };

    RememberDataBands();
    struct Restore {
        TfrxEngine& engine;
        ~Restore() {
            engine.RestoreDataBands();
            engine.FPage = nullptr;
            engine.FOut = nullptr;
            engine.FPages = nullptr;
            engine.FBands.reset();
            engine.FLoops.clear();
            engine.FKeeps.clear();
        }
    } restore{*this};

    FReport.CompileScript();
    CompileMemos();
    FReport.Script().runMain();
    // The dialog pages ask before anything is read: Cancel ends here.
    if (!RunDialogs(FReport, OnRunDialog)) return false;

    bool anyRecords = false;
    for (TfrxDataBand* band : FReport.AllObjectsOf<TfrxDataBand>()) {
        if (TfrxDataSet* dataSet = band->DataSet()) {
            dataSet->Open();
            if (DataBandLevel(*band) == 1 && holdsRecords(dataSet)) anyRecords = true;
        }
    }
    if (!FReport.EngineOptions.PrintIfEmpty && !anyRecords) return false;

    const int before = result.Count();
    if (IsDoublePass()) {
        FinalPass = false;
        FStoreObjects = false;
        FScratch.Clear();
        FPages = &FScratch;
        RunPass();
        TotalPages = FScratch.Count();
        FScratch.Clear();
        if (Terminated) return false;
        FAggregates.ResetAll();
        RestoreDataBands();
    }
    FinalPass = true;
    FStoreObjects = true;
    FPages = &result;
    RunPass();
    return result.Count() > before;
}

void TfrxEngine::RunPass() {
    FKeeps.clear();
    FColumnRow = {};
    FResetPageNumber = false;
    FPageIndex = FPages->Count() - 1;
    FPageNo = 0;
    FCurY = 0;
    FOut = nullptr;
    FLoops.clear();
    for (TfrxPage* page : FReport.Pages()) {
        auto* reportPage = qobject_cast<TfrxReportPage*>(page);
        if (!reportPage || !reportPage->Visible || IsSubreportPage(*reportPage)) continue;
        RunPage(*reportPage);
        if (Terminated) break;
    }
}

void TfrxEngine::RunPage(TfrxReportPage& page) {
    FPage = &page;
    FBands = std::make_unique<PageBands>(page);
    FAggregates.SetPageContainers({FBands->PageFooter, FBands->ColumnFooter});
    FireEvent(page.OnBeforePrint, &page);
    if (page.ResetPageNumbers) FPageNo = 0;
    StartPage(true);
    if (Terminated) return;
    PrintTitleCrosses();
    PrintDataBandRows(FBands->Masters);
    if (!Terminated) ShowBand(FBands->Summary);
    EndPage(true);
}

void TfrxEngine::StartPage(bool firstOfReportPage, const QSet<QString>& moved) {
    PreparedPage& out = FPages->AddPage();
    out.Width = FPage->PaperWidth;
    out.Height = FPage->PaperHeight;
    out.Orientation = FPage->Orientation();
    out.PaperSize = FPage->PaperSize();
    FOut = &out;
    FPageIndex = FPages->Count() - 1;
    if (FResetPageNumber) FPageNo = 0;
    FResetPageNumber = false;
    ++FPageNo;
    FCurY = FPage->TopMargin;
    FPageColumn = 1;
    FColumnLeft = 0;
    FColumnRow.band = nullptr;
    FLastTexts.clear();
    FFirstPageOfReportPage = firstOfReportPage;
    const PageBands& b = *FBands;
    const bool footerHere =
        b.PageFooter && b.PageFooter->Visible() && (b.PageFooter->PrintOnFirstPage || !firstOfReportPage);
    FPageFooterReserve = footerHere ? b.PageFooter->Height() : 0;
    FColumnFooterReserve = b.ColumnFooter && b.ColumnFooter->Visible() ? b.ColumnFooter->Height() : 0;
    FPageHasData = false;

    FInPageBands = true;
    // The title is the page's first content: what follows it may break
    // away from it.
    const auto showTitle = [&] {
        const std::size_t before = FOut->Bands.size();
        ShowBand(b.Title);
        if (FOut->Bands.size() > before) FPageHasData = true;
    };
    if (firstOfReportPage && b.Title && FPage->TitleBeforeHeader) showTitle();
    if (b.PageHeader && (b.PageHeader->PrintOnFirstPage || !firstOfReportPage)) ShowBand(b.PageHeader);
    if (firstOfReportPage && b.Title && !FPage->TitleBeforeHeader) showTitle();
    FColumnTop = FCurY;
    FColumnLeft = PageColumnLeft(1); // the first column may have a position of its own
    ShowBand(b.ColumnHeader);
    if (!firstOfReportPage) ReprintHeaders(moved);
    FInPageBands = false;
}

void TfrxEngine::EndColumn() {
    const PageBands& b = *FBands;
    if (!b.ColumnFooter) return;
    const double bottom = FPage->PaperHeight - FPage->BottomMargin;
    FInPageBands = true;
    EmitPageBand(b.ColumnFooter,
                 FPage->EndlessHeight ? FCurY : bottom - FPageFooterReserve - b.ColumnFooter->Height());
    FAggregates.ResetContainer(*b.ColumnFooter);
    FInPageBands = false;
}

void TfrxEngine::EndPage(bool last) {
    if (!FOut) return;
    const PageBands& b = *FBands;
    EndColumn();
    FColumnLeft = 0;
    FInPageBands = true;
    const double bottom = FPage->PaperHeight - FPage->BottomMargin;
    if (b.PageFooter && (b.PageFooter->PrintOnFirstPage || !FFirstPageOfReportPage) &&
        (b.PageFooter->PrintOnLastPage || !last)) {
        EmitPageBand(b.PageFooter, FPage->EndlessHeight ? FCurY : bottom - b.PageFooter->Height());
        FAggregates.ResetContainer(*b.PageFooter);
    }
    if (FPage->EndlessHeight) FOut->Height = FCurY + FPage->BottomMargin;
    EmitOverlay();
    FInPageBands = false;
}

void TfrxEngine::EmitOverlay() {
    // The overlay lies over the whole page from its top margin, above or
    // below everything else, and takes no room.
    TfrxOverlay* overlay = FBands->Overlay;
    if (!overlay) return;
    const double y = FCurY;
    const std::size_t objects = FOut->Objects.size();
    EmitPageBand(overlay, FPage->TopMargin);
    FCurY = y;
    if (!overlay->PrintOnTop)
        std::rotate(FOut->Objects.begin(), FOut->Objects.begin() + qsizetype(objects), FOut->Objects.end());
}

void TfrxEngine::EmitPageBand(TfrxBand* band, double top) {
    FCurY = top;
    ShowBand(band);
}

int TfrxEngine::PageColumns() const { return FPage ? std::max(1, FPage->Columns) : 1; }

double TfrxEngine::PageColumnLeft(int column) const { return PageColumns() > 1 ? FPage->ColumnLeft(column) : 0; }

void TfrxEngine::NewPage() {
    if (!FOut || FInPageBands || Terminated || FSubreportDepth > 0) return;
    Break(false);
}

void TfrxEngine::NewColumn() {
    if (!FOut || FInPageBands || Terminated || FSubreportDepth > 0) return;
    Break(FPageColumn < PageColumns());
}

void TfrxEngine::BreakForSpace() {
    if (!FOut || FInPageBands || Terminated || FSubreportDepth > 0) return;
    const bool column = FPageColumn < PageColumns();
    if (!column && PageLimitReached()) return;
    KeptBlock block;
    const bool moving = TakeKeptBlock(block);
    Break(column, block.names);
    if (moving) PutKeptBlock(block);
}

bool TfrxEngine::PageLimitReached() {
    const int maxPages = FReport.EngineOptions.MaxPages;
    if (maxPages > 0 && FPages->Count() >= maxPages) Terminated = true;
    return Terminated;
}

void TfrxEngine::Break(bool column, const QSet<QString>& moved) {
    if (!column) {
        if (PageLimitReached()) return;
        EndPage(false);
        StartPage(false, moved);
        return;
    }
    EndColumn();
    ++FPageColumn;
    FColumnLeft = PageColumnLeft(FPageColumn);
    FCurY = FColumnTop;
    FColumnRow.band = nullptr;
    FInPageBands = true;
    ShowBand(FBands->ColumnHeader);
    ReprintHeaders(moved);
    FInPageBands = false;
}

void TfrxEngine::ReprintHeaders(const QSet<QString>& moved) {
    for (const Loop* loop : FLoops) {
        if (loop->rows == 0) continue;
        TfrxHeader* header = loop->links->Header;
        if (header && header->ReprintOnNewPage && header != FEmitting && !moved.contains(header->Name()))
            ShowBand(header);
        for (const GroupLink& g : loop->links->Groups)
            if (g.Header->ReprintOnNewPage && g.Header != FEmitting && !moved.contains(g.Header->Name()))
                ShowBand(g.Header);
    }
}

void TfrxEngine::FireEvent(const QString& procedure, QObject* sender) {
    // Most views have no handler: nothing to trim for them.
    if (procedure.isEmpty()) return;
    const QString name = procedure.trimmed();
    if (name.isEmpty()) return;
    namedFailure(sender ? sender->objectName() : QString(), [&] {
        FReport.Script().call(name, {Value::object(sender)});
    });
}

Value TfrxEngine::Calc(const QString& expression, TfrxBand* context) {
    TfrxBand* previous = FContext;
    FContext = context;
    struct Back {
        TfrxBand*& slot;
        TfrxBand* value;
        ~Back() { slot = value; }
    } back{FContext, previous};
    return namedFailure(context ? context->Name() : QString(),
                        [&] { return FReport.Script().evaluate(expression); });
}

void TfrxEngine::CompileMemos() {
    for (TfrxPage* page : FReport.Pages()) {
        auto* reportPage = qobject_cast<TfrxReportPage*>(page);
        if (!reportPage) continue;
        FBands = std::make_unique<PageBands>(*reportPage);
        for (TfrxCustomMemoView* memo : reportPage->AllObjectsOf<TfrxCustomMemoView>()) {
            memo->ClearExpressions();
            if (!memo->AllowExpressions || memo->IsDataField() ||
                !jx::format::MemoTextHoldsExpressions(memo->Text(), memo->ExpressionDelimiters))
                continue;
            FContext = qobject_cast<TfrxBand*>(memo->parent());
            namedFailure(memo->Name(), [&] { memo->Expressions(); });
        }
    }
    FContext = nullptr;
    FBands.reset();
}

void TfrxEngine::BindAggregate(const std::shared_ptr<const jx::script::Aggregate>& aggregate) {
    TfrxBand* container = FContext;
    // An aggregate on a child band starts again with the band that prints it.
    for (int depth = 0; depth < 64 && FBands && qobject_cast<TfrxChild*>(container); ++depth) {
        TfrxBand* parent = FBands->ParentOf(*qobject_cast<TfrxChild*>(container));
        if (!parent) break;
        container = parent;
    }
    TfrxBand* band = nullptr;
    if (!aggregate->bandName().isEmpty()) {
        band = qobject_cast<TfrxBand*>(FReport.FindObject(aggregate->bandName()));
        if (!band)
            throw jx::Exception(QStringLiteral("聚合函数 %1 所指的区域 %2 不存在").arg(aggregate->text(), aggregate->bandName()));
    } else if (container && FBands) {
        band = FBands->DataBandOf(*container);
        if (!band) band = FBands->Masters.value(0, nullptr);
    }
    FAggregates.Register(aggregate, band, container);
}

Value TfrxEngine::SystemVariable(int variable) const {
    switch (jx::script::SystemVariable(variable)) {
    case jx::script::SystemVariable::Page: return FPageIndex + 1;
    case jx::script::SystemVariable::PageNumber: return FPageNo;
    case jx::script::SystemVariable::TotalPages: return TotalPages;
    case jx::script::SystemVariable::Line: return CurLine;
    case jx::script::SystemVariable::LineNumber: return CurLineThrough;
    }
    return {};
}

void TfrxEngine::RememberDataBands() {
    FDesigned.clear();
    for (TfrxDataBand* band : FReport.AllObjectsOf<TfrxDataBand>()) {
        FDesigned.insert(band, {band->DataSet(), band->DataSetName(), band->Stretched});
        band->BlankCells = false;
    }
}

void TfrxEngine::RestoreDataBand(TfrxDataBand& band) {
    auto it = FDesigned.constFind(&band);
    if (it == FDesigned.constEnd()) return;
    if (band.DataSet() != it->dataSet.data() || band.DataSetName() != it->dataSetName) {
        band.SetDataSet(it->dataSet);
        band.SetDataSetName(it->dataSetName);
    }
    band.Stretched = it->stretched;
    band.BlankCells = false;
    band.VirtualDataSet()->First();
}

void TfrxEngine::RestoreDataBands() {
    for (auto it = FDesigned.constBegin(); it != FDesigned.constEnd(); ++it) {
        TfrxDataBand* band = it.key();
        if (band->DataSet() != it->dataSet.data() || band->DataSetName() != it->dataSetName) {
            band->SetDataSet(it->dataSet);
            band->SetDataSetName(it->dataSetName);
        }
        band->Stretched = it->stretched;
        band->VirtualDataSet()->First();
    }
}

} // namespace jx::engine
