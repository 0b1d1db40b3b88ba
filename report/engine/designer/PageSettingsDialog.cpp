/*
 * Edits one TfrxReportPage's paper, orientation, margins, columns and endless flags in a modal
 * dialog. The constructor builds the widgets into Impl, loads the page's values, and only then
 * connects the paper and orientation handlers, so loading does not recompute or swap anything. The
 * dialog never touches the page itself: the caller decides whether to call Apply after the user
 * confirms. Named paper sizes fill in and lock width and height; the custom entry unlocks them for
 * typing.
 */
#include "report/engine/designer/PageSettingsDialog.h"

#include "report/engine/TfrxReportPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace jx::engine {

namespace {

// The paper numbers the dialog names; those the page knows the measures of
// are offered.
struct PaperName {
    // Paper code passed to TfrxReportPage::PaperDimensions and stored as the combo entry's item
    // data.
    int number;
    const char* name;
};
// Entries for which PaperDimensions reports no measures are left out of the combo box.
constexpr PaperName kPaperNames[] = {
    {8, "A3"},          {9, "A4"},           {11, "A5"},    {70, "A6"},         {12, "B4 (JIS)"},
    {13, "B5 (JIS)"},   {1, "Letter"},       {5, "Legal"},  {7, "Executive"},
};

// Millimetre box with two decimals from 0 to maximum; the object name lets the widget be found by
// name.
QDoubleSpinBox* measureBox(QWidget* parent, const char* objectName, double maximum) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setRange(0, maximum);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

} // namespace

// Holds only pointers; every widget is owned by its Qt parent inside the dialog.
struct PageSettingsDialog::Impl {
    QComboBox* paper = nullptr;
    QDoubleSpinBox* width = nullptr;
    QDoubleSpinBox* height = nullptr;
    QRadioButton* portrait = nullptr;
    QRadioButton* landscape = nullptr;
    QDoubleSpinBox* left = nullptr;
    QDoubleSpinBox* right = nullptr;
    QDoubleSpinBox* top = nullptr;
    QDoubleSpinBox* bottom = nullptr;
    QSpinBox* columns = nullptr;
    QDoubleSpinBox* columnWidth = nullptr;
    QCheckBox* endlessHeight = nullptr;
    QCheckBox* endlessWidth = nullptr;

    // The item data of the current entry: a paper code from kPaperNames, or kCustomPaper.
    int paperNumber() const { return paper->currentData().toInt(); }
    bool isLandscape() const { return landscape->isChecked(); }

    // A named size fills in its measures for the chosen orientation; only a
    // custom size takes typed measures.
    void paperChosen() {
        // kCustomPaper is tested first, so the custom entry never asks PaperDimensions and keeps
        // whatever measures are already typed.
        const int number = paperNumber();
        double w = 0, h = 0;
        const bool named = number != TfrxReportPage::kCustomPaper && TfrxReportPage::PaperDimensions(number, w, h);
        if (named) {
            // If PaperDimensions reports 210 x 297 and landscape is checked, the boxes become
            // width 297 and height 210.
            if (isLandscape()) std::swap(w, h);
            width->setValue(w);
            height->setValue(h);
        }
        width->setEnabled(!named);
        height->setEnabled(!named);
    }

    // Connected to landscape's toggled, which fires on both checking and unchecking. Since the two
    // buttons are exclusive, each orientation change swaps exactly once, so 100 x 50 becomes 50 x
    // 100, for named and custom sizes alike.
    void orientationChosen() {
        const double w = width->value();
        width->setValue(height->value());
        height->setValue(w);
    }
};

PageSettingsDialog::PageSettingsDialog(const TfrxReportPage& page, QWidget* parent)
    : QDialog(parent), FImpl(std::make_unique<Impl>()) {
    setWindowTitle(QStringLiteral("页面设置"));
    Impl& d = *FImpl;

    auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    d.paper = new QComboBox(paperBox);
    d.paper->setObjectName(QStringLiteral("PaperSizeCB"));
    for (const PaperName& p : kPaperNames) {
        double w = 0, h = 0;
        if (TfrxReportPage::PaperDimensions(p.number, w, h))
            d.paper->addItem(QStringLiteral("%1 (%2 x %3 mm)").arg(QLatin1String(p.name)).arg(w).arg(h), p.number);
    }
    // Custom always comes last and is always present, so the fallback lookup below always finds an
    // entry.
    d.paper->addItem(QStringLiteral("自定义"), TfrxReportPage::kCustomPaper);
    d.width = measureBox(paperBox, "PaperWidthE", 10000);
    d.height = measureBox(paperBox, "PaperHeightE", 10000);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("大小"), d.paper);
    paperForm->addRow(QStringLiteral("宽度"), d.width);
    paperForm->addRow(QStringLiteral("高度"), d.height);

    auto* orientationBox = new QGroupBox(QStringLiteral("方向"), this);
    d.portrait = new QRadioButton(QStringLiteral("纵向"), orientationBox);
    d.portrait->setObjectName(QStringLiteral("PortraitRB"));
    d.landscape = new QRadioButton(QStringLiteral("横向"), orientationBox);
    d.landscape->setObjectName(QStringLiteral("LandscapeRB"));
    auto* orientationRow = new QHBoxLayout(orientationBox);
    orientationRow->addWidget(d.portrait);
    orientationRow->addWidget(d.landscape);

    auto* marginBox = new QGroupBox(QStringLiteral("页边距"), this);
    d.left = measureBox(marginBox, "MarginLeftE", 1000);
    d.right = measureBox(marginBox, "MarginRightE", 1000);
    d.top = measureBox(marginBox, "MarginTopE", 1000);
    d.bottom = measureBox(marginBox, "MarginBottomE", 1000);
    auto* marginForm = new QFormLayout(marginBox);
    marginForm->addRow(QStringLiteral("左"), d.left);
    marginForm->addRow(QStringLiteral("右"), d.right);
    marginForm->addRow(QStringLiteral("上"), d.top);
    marginForm->addRow(QStringLiteral("下"), d.bottom);

    auto* otherBox = new QGroupBox(QStringLiteral("其他"), this);
    d.columns = new QSpinBox(otherBox);
    d.columns->setObjectName(QStringLiteral("ColumnsE"));
    // Columns may be 0; the box clamps typed values to 0..100.
    d.columns->setRange(0, 100);
    d.columnWidth = measureBox(otherBox, "ColumnWidthE", 10000);
    d.endlessHeight = new QCheckBox(QStringLiteral("无限高度"), otherBox);
    d.endlessHeight->setObjectName(QStringLiteral("EndlessHeightCB"));
    d.endlessWidth = new QCheckBox(QStringLiteral("无限宽度"), otherBox);
    d.endlessWidth->setObjectName(QStringLiteral("EndlessWidthCB"));
    auto* otherForm = new QFormLayout(otherBox);
    otherForm->addRow(QStringLiteral("栏数"), d.columns);
    otherForm->addRow(QStringLiteral("栏宽"), d.columnWidth);
    otherForm->addRow(d.endlessHeight);
    otherForm->addRow(d.endlessWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(orientationBox);
    layout->addWidget(marginBox);
    layout->addWidget(otherBox);
    layout->addWidget(buttons);

    // The page as it is; a paper number the dialog does not name shows as custom.
    int index = d.paper->findData(page.PaperSize());
    // findData gives -1 for a code the combo does not list; such a page shows as custom with its
    // own measures editable.
    if (index < 0) index = d.paper->findData(TfrxReportPage::kCustomPaper);
    d.paper->setCurrentIndex(index);
    (page.Orientation() == frx::poLandscape ? d.landscape : d.portrait)->setChecked(true);
    // Width and height come from the page as stored, not from PaperDimensions, even for a named
    // size.
    d.width->setValue(page.PaperWidth);
    d.height->setValue(page.PaperHeight);
    const bool custom = d.paperNumber() == TfrxReportPage::kCustomPaper;
    d.width->setEnabled(custom);
    d.height->setEnabled(custom);
    d.left->setValue(page.LeftMargin);
    d.right->setValue(page.RightMargin);
    d.top->setValue(page.TopMargin);
    d.bottom->setValue(page.BottomMargin);
    d.columns->setValue(page.Columns);
    d.columnWidth->setValue(page.ColumnWidth);
    d.endlessHeight->setChecked(page.EndlessHeight);
    d.endlessWidth->setChecked(page.EndlessWidth);

    // Connected only after loading, so setting the index and checking the orientation above did
    // not trigger a recompute or a swap.
    connect(d.paper, &QComboBox::currentIndexChanged, this, [this] { FImpl->paperChosen(); });
    connect(d.landscape, &QRadioButton::toggled, this, [this] { FImpl->orientationChosen(); });
}

PageSettingsDialog::~PageSettingsDialog() = default;

void PageSettingsDialog::Apply(TfrxReportPage& page) const {
    const Impl& d = *FImpl;
    // Orientation and paper code are set first. The plain field assignments that follow then leave
    // the page with the dialog's width and height, whatever those setters did to them.
    page.SetOrientation(d.isLandscape() ? frx::poLandscape : frx::poPortrait);
    page.SetPaperSize(d.paperNumber());
    page.PaperWidth = d.width->value();
    page.PaperHeight = d.height->value();
    page.LeftMargin = d.left->value();
    page.RightMargin = d.right->value();
    page.TopMargin = d.top->value();
    page.BottomMargin = d.bottom->value();
    // Values are copied without cross-checks; margins or column width larger than the paper pass
    // through as entered.
    page.Columns = d.columns->value();
    page.ColumnWidth = d.columnWidth->value();
    page.EndlessHeight = d.endlessHeight->isChecked();
    page.EndlessWidth = d.endlessWidth->isChecked();
}

} // namespace jx::engine
