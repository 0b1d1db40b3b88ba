#include "tests/report/engine/SampleReport.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDMPPage.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/dialog/TfrxBevelControl.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxContainerControls.h"
#include "report/engine/dialog/TfrxDateEditControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxImageControl.h"
#include "report/engine/dialog/TfrxListControls.h"
#include "report/engine/dialog/TfrxTextControls.h"
#include "report/engine/views/TfrxBarCodeView.h"
#include "report/engine/views/TfrxBarcode2DView.h"
#include "report/engine/views/TfrxCheckBoxView.h"
#include "report/engine/views/TfrxDMPMemoView.h"
#include "report/engine/views/TfrxGradientView.h"
#include "report/engine/views/TfrxSubreport.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <memory>

namespace jx::test {

const char* const kAwkwardText = "金额 <合计> & \"引号\" 'apos'\r\n第二行\t制表 ]]> &amp; 😀";

namespace {

template <typename T>
T* band(TfrxComponent& page, const char* name, double top, double height) {
    T* b = addChild<T>(page, name);
    b->SetBounds(0, top, 190, height);
    return b;
}

} // namespace

void buildSampleReport(TfrxReport& report) {
    report.ScriptText = QStringLiteral("var n: Integer;\r\nbegin\r\n  n := 1; // 开始\r\nend.");
    report.EngineOptions.DoublePass = true;
    report.Variables().SetValue(QStringLiteral("单位"), QStringLiteral("'某某医院'"));
    report.Variables().SetValue(QStringLiteral("Rate"), QStringLiteral("0.17"));

    auto* data = addChild<TfrxDataPage>(report, "Data");
    auto* counter = addChild<TfrxUserDataSet>(*data, "Counter");
    counter->setUserName(QStringLiteral("计数"));
    counter->RangeEnd = frx::reCount;
    counter->RangeEndCount = 12;
    counter->Fields = {QStringLiteral("序号"), QStringLiteral("Name")};

    auto* page = addChild<TfrxReportPage>(report, "Page1");
    page->SetOrientation(frx::poLandscape);
    page->LeftMargin = 12.5;
    page->TopMargin = 7.25;
    page->EndlessHeight = true;
    page->Columns = 2;

    band<TfrxReportTitle>(*page, "ReportTitle1", 0, 20);
    auto* header = band<TfrxPageHeader>(*page, "PageHeader1", 20, 10);
    header->PrintOnFirstPage = false;
    band<TfrxColumnHeader>(*page, "ColumnHeader1", 30, 8);
    auto* head = band<TfrxHeader>(*page, "Header1", 38, 8);
    head->ReprintOnNewPage = true;
    auto* group = band<TfrxGroupHeader>(*page, "GroupHeader1", 46, 8);
    group->Condition = QStringLiteral("<订单.\"科室\">");
    group->StartNewPage = true;

    auto* master = band<TfrxMasterData>(*page, "MasterData1", 54, 6.35);
    master->SetDataSetName(QStringLiteral("订单"));
    master->SetRowCount(10);
    master->Filter = QStringLiteral("<订单.\"金额\"> > 0");
    master->AppendBlankCells = frx::abcByRecordCount;
    master->Stretched = true;
    master->Child = QStringLiteral("Child1");

    auto* memo = addChild<TfrxMemoView>(*master, "Memo1");
    memo->SetBounds(0.1, 0, 40.2, 6.35);
    memo->SetText(QString::fromUtf8(kAwkwardText));
    memo->SetDataSetName(QStringLiteral("订单"));
    memo->DataField = QStringLiteral("金额");
    memo->DisplayFormat.Kind = frx::fkNumeric;
    memo->DisplayFormat.FormatStr = QStringLiteral("cn");
    memo->DisplayFormat.ThousandSeparator = QString();
    memo->Font.Name = QStringLiteral("黑体");
    memo->Font.Size = 10.5;
    memo->Font.Style = frx::fsBold | frx::fsUnderline;
    memo->Font.Color = QColor(0x12, 0x34, 0x56);
    memo->HAlign = frx::haRight;
    memo->VAlign = frx::vaCenter;
    memo->WordWrap = false;
    memo->HideZeros = true;
    memo->SuppressRepeated = true;
    memo->StretchMode = frx::smMaxHeight;
    memo->Frame.Typ = frx::ftLeft | frx::ftBottom;
    memo->Frame.Width = 0.5;
    memo->Frame.Style = frx::fsDashDot;
    memo->Color = QColor(255, 255, 0);
    memo->ExpressionDelimiters = QStringLiteral("<%,%>");
    memo->OnBeforePrint = QStringLiteral("Memo1OnBeforePrint");
    memo->OnAfterData = QStringLiteral("Memo1OnAfterData");

    auto* plain = addChild<TfrxMemoView>(*master, "Memo2");
    plain->SetBounds(41, 0, 1e-7, 123456789.125);
    plain->AllowExpressions = false;
    plain->Font.Color = QColor();  // no colour at all
    plain->SetVisible(false);

    auto* picture = addChild<TfrxPictureView>(*master, "Picture1");
    picture->SetBounds(80, 0, 20, 6);
    picture->SetPicture(pictureBytes("PNG"));
    picture->FileLink = QStringLiteral("C:\\图片\\logo.png");
    picture->Stretched = false;
    picture->KeepAspectRatio = false;
    picture->Center = true;

    auto* line = addChild<TfrxLineView>(*master, "Line1");
    line->SetBounds(0, 6.35, 190, 0);
    line->Diagonal = true;
    line->Frame.Width = 2;

    auto* shape = addChild<TfrxShapeView>(*master, "Shape1");
    shape->SetBounds(100, 0, 10, 5);
    shape->Shape = frx::skEllipse;
    shape->Color = QColor(Qt::green);

    auto* barCode = addChild<TfrxBarCodeView>(*master, "BarCode1");
    barCode->SetBounds(112, 0, 30, 6);
    barCode->BarType = frxbar::bcCodeEAN13;
    barCode->Expression = QStringLiteral("<订单.\"编码\">");
    barCode->Rotation = 90;
    barCode->ShowText = false;

    auto* qr = addChild<TfrxBarcode2DView>(*master, "QRCode1");
    qr->SetBounds(145, 0, 6, 6);
    qr->BarType = frxbar::bcCodeQR;
    qr->Text = QStringLiteral("二维码");
    qr->Zoom = 2;

    auto* child = band<TfrxChild>(*page, "Child1", 61, 4);
    child->SetVisible(false);
    auto* detail = band<TfrxDetailData>(*page, "DetailData1", 66, 5);
    detail->AppendBlankCells = frx::abcByFreeSpace;
    band<TfrxSubdetailData>(*page, "SubdetailData1", 71, 5);
    band<TfrxGroupFooter>(*page, "GroupFooter1", 76, 7);
    band<TfrxFooter>(*page, "Footer1", 83, 9);
    band<TfrxColumnFooter>(*page, "ColumnFooter1", 92, 5);
    auto* summary = band<TfrxReportSummary>(*page, "ReportSummary1", 97, 15);
    // Cross tables, filled by the script and by a data set.
    auto* scripted = addChild<TfrxCrossView>(*summary, "Cross1");
    scripted->SetBounds(0, 0, 60, 10);
    scripted->SetRowLevels(2);
    auto* fed = addChild<TfrxDBCrossView>(*summary, "DBCross1");
    fed->SetBounds(70, 0, 60, 10);
    fed->RowFields = {QStringLiteral("地区")};
    fed->ColumnFields = {QStringLiteral("月份")};
    fed->CellFields = {QStringLiteral("金额")};
    auto* footer = band<TfrxPageFooter>(*page, "PageFooter1", 112, 10);
    footer->PrintOnLastPage = false;
    auto* overlay = band<TfrxOverlay>(*page, "Overlay1", 122, 20);
    overlay->PrintOnTop = true;
    auto* pageNumber = addChild<TfrxSysMemoView>(*overlay, "SysMemo1");
    pageNumber->SetBounds(0, 0, 30, 5);
    pageNumber->SetText(QStringLiteral("[Page#]"));
    pageNumber->ShiftMode = frx::smWhenOverlapped;
    pageNumber->Align = frx::baRight;
    pageNumber->Underlines = true;
    pageNumber->Highlight.Condition = QStringLiteral("<Page#> > 1");
    pageNumber->Highlight.Color = QColor(Qt::yellow);

    // Gradients, fills, check boxes, a subreport of a dot-matrix page.
    shape->FillType = frxfill::ftGlass;
    shape->Fill.Color = QColor(0, 0, 128);
    shape->Fill.Blend = 0.35;
    shape->Fill.Orientation = frxfill::foHorizontalMirror;
    auto* gradient = addChild<TfrxGradientView>(*master, "Gradient1");
    gradient->SetBounds(152, 0, 10, 6);
    gradient->SetBeginColor(QColor(Qt::red));
    gradient->SetEndColor(QColor());
    gradient->Style = frxfill::gsElliptic;
    auto* check = addChild<TfrxCheckBoxView>(*master, "CheckView1");
    check->SetBounds(163, 0, 5, 5);
    check->Checked = false;
    check->CheckStyle = frxchk::csLineCross;
    check->UncheckStyle = frxchk::usMinus;
    check->Expression = QStringLiteral("<订单.\"编码\"> = 'A'");
    auto* subreport = addChild<TfrxSubreport>(*master, "Subreport1");
    subreport->SetBounds(170, 0, 15, 5);
    subreport->SetPageName(QStringLiteral("DotMatrix1"));
    subreport->PrintOnParent = true;
    auto* dotMatrix = addChild<TfrxDMPPage>(report, "DotMatrix1");
    dotMatrix->FontStyle = frxdmp::fsx15cpi;
    auto* dmpBand = band<TfrxMasterData>(*dotMatrix, "DotMatrixRows", 0, 4.5);
    auto* dmpMemo = addChild<TfrxDMPMemoView>(*dmpBand, "DMPMemo1");
    dmpMemo->SetBounds(0, 0, 25.4, 4.5);
    dmpMemo->FontStyle = frxdmp::TfrxDMPFontStyles(frxdmp::fsxWide | frxdmp::fsxBold);
    dmpMemo->TruncOutboundText = false;
    addChild<TfrxDMPLineView>(*dmpBand, "DMPLine1")->SetBounds(0, 4.4, 50, 0);
    addChild<TfrxDMPCommand>(*dmpBand, "DMPCommand1")->Command = QStringLiteral("#27#15");

    auto* second = addChild<TfrxReportPage>(report, "Page2");
    second->SetPaperSize(11);

    // A dialog page with each control.
    auto* dialog = addChild<TfrxDialogPage>(report, "DialogPage1");
    dialog->Caption = QStringLiteral("条件");
    dialog->BorderStyle = frxdlg::bsDialog;
    dialog->ClientWidth = 320;
    dialog->OnShow = QStringLiteral("DialogPage1OnShow");
    auto* label = addChild<TfrxLabelControl>(*dialog, "Label1");
    label->SetCaption(QString::fromUtf8(kAwkwardText));
    label->Left = 8;
    auto* edit = addChild<TfrxEditControl>(*dialog, "Edit1");
    edit->SetText(QStringLiteral("默认"));
    edit->MaxLength = 20;
    addChild<TfrxMemoControl>(*dialog, "NoteBox")->SetLines({QStringLiteral("第一行"), QStringLiteral("第二行")});
    auto* combo = addChild<TfrxComboBoxControl>(*dialog, "ComboBox1");
    combo->SetItems({QStringLiteral("北京"), QStringLiteral("上海")});
    combo->SetItemIndex(1);
    combo->Style = frxdlg::csDropDownList;
    addChild<TfrxListBoxControl>(*dialog, "ListBox1")->SetItems({QStringLiteral("甲"), QStringLiteral("乙")});
    auto* groupBox = addChild<TfrxGroupBoxControl>(*dialog, "GroupBox1");
    groupBox->SetCaption(QStringLiteral("送货"));
    addChild<TfrxRadioButtonControl>(*groupBox, "RadioButton1")->SetChecked(true);
    addChild<TfrxCheckBoxControl>(*addChild<TfrxPanelControl>(*dialog, "Panel1"), "CheckBox1")->SetCaption(QStringLiteral("发票"));
    addChild<TfrxDateEditControl>(*dialog, "DateEdit1")->SetDate(45788);
    auto* ok = addChild<TfrxButtonControl>(*dialog, "Button1");
    ok->SetCaption(QStringLiteral("确定"));
    ok->ModalResult = frxdlg::mrOk;
    ok->Default = true;
    addChild<TfrxBitBtnControl>(*dialog, "BitBtn1")->Kind = frxdlg::bkCancel;
    addChild<TfrxBevelControl>(*dialog, "Bevel1")->Shape = frxdlg::bsTopLine;
    addChild<TfrxMaskEditControl>(*dialog, "MaskEdit1")->EditMask = QStringLiteral("000-0000;0;_");
    addChild<TfrxCheckListBoxControl>(*dialog, "CheckListBox1")->SetItems({QStringLiteral("甲"), QStringLiteral("乙")});
    addChild<TfrxSpeedButtonControl>(*dialog, "SpeedButton1")->GroupIndex = 1;
    addChild<TfrxImageControl>(*dialog, "Image1")->Stretch = true;
}

} // namespace jx::test
