// The page settings dialog: it shows the page as it is, offers the named
// paper sizes and custom measures, and Apply writes its values into a page.
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/PageSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

using jx::engine::PageSettingsDialog;

namespace {

class PageSettings : public ::testing::Test {
protected:
    template <typename W>
    W& field(const char* name) const {
        auto* widget = dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    QComboBox& paper() const { return field<QComboBox>("PaperSizeCB"); }
    QDoubleSpinBox& measure(const char* name) const { return field<QDoubleSpinBox>(name); }
    void choosePaper(int number) const {
        const int index = paper().findData(number);
        ASSERT_GE(index, 0) << number;
        paper().setCurrentIndex(index);
    }
    void open() { dialog = std::make_unique<PageSettingsDialog>(page); }

    TfrxReportPage page;
    std::unique_ptr<PageSettingsDialog> dialog;
};

TEST_F(PageSettings, ShowsThePageAsItIs) {
    page.SetPaperSize(11);  // A5
    page.SetOrientation(frx::poLandscape);
    page.LeftMargin = 5;
    page.RightMargin = 6.5;
    page.TopMargin = 7;
    page.BottomMargin = 8;
    page.Columns = 2;
    page.ColumnWidth = 95.25;
    page.EndlessHeight = true;
    open();

    EXPECT_EQ(paper().currentData().toInt(), 11);
    EXPECT_TRUE(field<QRadioButton>("LandscapeRB").isChecked());
    EXPECT_DOUBLE_EQ(measure("PaperWidthE").value(), 210);
    EXPECT_DOUBLE_EQ(measure("PaperHeightE").value(), 148);
    EXPECT_FALSE(measure("PaperWidthE").isEnabled());  // a named size has its own measures
    EXPECT_DOUBLE_EQ(measure("MarginLeftE").value(), 5);
    EXPECT_DOUBLE_EQ(measure("MarginRightE").value(), 6.5);
    EXPECT_DOUBLE_EQ(measure("MarginTopE").value(), 7);
    EXPECT_DOUBLE_EQ(measure("MarginBottomE").value(), 8);
    EXPECT_EQ(field<QSpinBox>("ColumnsE").value(), 2);
    EXPECT_DOUBLE_EQ(measure("ColumnWidthE").value(), 95.25);
    EXPECT_TRUE(field<QCheckBox>("EndlessHeightCB").isChecked());
    EXPECT_FALSE(field<QCheckBox>("EndlessWidthCB").isChecked());
}

TEST_F(PageSettings, OffersEveryPaperSizeThePageKnowsAndCustom) {
    open();
    std::vector<int> offered;
    for (int i = 0; i < paper().count(); ++i) offered.push_back(paper().itemData(i).toInt());
    for (int number : {1, 5, 7, 8, 9, 11, 12, 13, 70, TfrxReportPage::kCustomPaper})
        EXPECT_NE(std::find(offered.begin(), offered.end(), number), offered.end()) << number;
    for (int number : offered) {
        double w = 0, h = 0;
        if (number == TfrxReportPage::kCustomPaper) continue;
        EXPECT_TRUE(TfrxReportPage::PaperDimensions(number, w, h)) << number;
    }
    EXPECT_TRUE(paper().itemText(paper().findData(8)).startsWith(QStringLiteral("A3")));
    EXPECT_EQ(paper().itemText(paper().findData(TfrxReportPage::kCustomPaper)), QStringLiteral("自定义"));
}

TEST_F(PageSettings, ANamedSizeTurnedToLandscapeIsApplied) {
    open();
    choosePaper(8);  // A3
    field<QRadioButton>("LandscapeRB").click();
    measure("MarginLeftE").setValue(15);
    measure("MarginRightE").setValue(12.5);
    measure("MarginTopE").setValue(20);
    measure("MarginBottomE").setValue(0);
    field<QSpinBox>("ColumnsE").setValue(3);
    measure("ColumnWidthE").setValue(130);
    field<QCheckBox>("EndlessWidthCB").click();

    TfrxReportPage target;
    dialog->Apply(target);

    EXPECT_EQ(target.PaperSize(), 8);
    EXPECT_EQ(target.Orientation(), frx::poLandscape);
    EXPECT_DOUBLE_EQ(target.PaperWidth, 420);
    EXPECT_DOUBLE_EQ(target.PaperHeight, 297);
    EXPECT_DOUBLE_EQ(target.LeftMargin, 15);
    EXPECT_DOUBLE_EQ(target.RightMargin, 12.5);
    EXPECT_DOUBLE_EQ(target.TopMargin, 20);
    EXPECT_DOUBLE_EQ(target.BottomMargin, 0);
    EXPECT_EQ(target.Columns, 3);
    EXPECT_DOUBLE_EQ(target.ColumnWidth, 130);
    EXPECT_FALSE(target.EndlessHeight);
    EXPECT_TRUE(target.EndlessWidth);

    // Turning back swaps the measures again.
    field<QRadioButton>("PortraitRB").click();
    dialog->Apply(target);
    EXPECT_EQ(target.Orientation(), frx::poPortrait);
    EXPECT_DOUBLE_EQ(target.PaperWidth, 297);
    EXPECT_DOUBLE_EQ(target.PaperHeight, 420);
}

TEST_F(PageSettings, ACustomSizeTakesTheTypedMeasures) {
    open();
    choosePaper(TfrxReportPage::kCustomPaper);
    ASSERT_TRUE(measure("PaperWidthE").isEnabled());
    measure("PaperWidthE").setValue(241);
    measure("PaperHeightE").setValue(93.5);

    dialog->Apply(page);

    EXPECT_EQ(page.PaperSize(), TfrxReportPage::kCustomPaper);
    EXPECT_EQ(page.Orientation(), frx::poPortrait);
    EXPECT_DOUBLE_EQ(page.PaperWidth, 241);
    EXPECT_DOUBLE_EQ(page.PaperHeight, 93.5);

    // Opened again, the page shows as custom with its measures.
    open();
    EXPECT_EQ(paper().currentData().toInt(), TfrxReportPage::kCustomPaper);
    EXPECT_DOUBLE_EQ(measure("PaperWidthE").value(), 241);
    choosePaper(9);  // back to A4: its own measures
    EXPECT_DOUBLE_EQ(measure("PaperWidthE").value(), 210);
    EXPECT_DOUBLE_EQ(measure("PaperHeightE").value(), 297);
}

TEST_F(PageSettings, AnUnnamedPaperNumberShowsAsCustom) {
    page.SetPaperSize(3);
    page.PaperWidth = 279.4;
    page.PaperHeight = 431.8;
    open();
    EXPECT_EQ(paper().currentData().toInt(), TfrxReportPage::kCustomPaper);
    EXPECT_DOUBLE_EQ(measure("PaperWidthE").value(), 279.4);
    EXPECT_DOUBLE_EQ(measure("PaperHeightE").value(), 431.8);
}

TEST_F(PageSettings, RunsModallyAndCancelLeavesThePageAlone) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("页面设置"));
    for (const bool accept : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<PageSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_EQ(shown, dialog.get());
            measure("MarginLeftE").setValue(33);
            if (accept) shown->accept();
            else shown->reject();
        });
        const bool confirmed = dialog->exec() == QDialog::Accepted;
        EXPECT_EQ(confirmed, accept);
        if (confirmed) dialog->Apply(page);
        EXPECT_DOUBLE_EQ(page.LeftMargin, accept ? 33 : 10);
    }
}

} // namespace
