// Templates keep everything they store: saved, loaded and saved again they
// give the same bytes and the same property values, for every class and
// every kind of property.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/registry/ClassRegistry.h"
#include "tests/report/engine/EngineTestSupport.h"
#include "tests/report/engine/SampleReport.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

TEST(TemplateRoundTrip, SaveLoadSaveGivesTheSameBytesAndValues) {
    TfrxReport original(nullptr);
    buildSampleReport(original);
    const QByteArray first = saved(original);

    TfrxReport loaded(nullptr);
    loadBytes(loaded, first);
    EXPECT_EQ(saved(loaded), first);
    EXPECT_EQ(propertyDump(loaded), propertyDump(original));
    EXPECT_EQ(treeOf(loaded), treeOf(original));

    // Loading again into a report that already holds the template replaces it.
    loadBytes(loaded, first);
    EXPECT_EQ(saved(loaded), first);
}

TEST(TemplateRoundTrip, TheSampleCoversEveryRegisteredEngineClass) {
    TfrxReport report(nullptr);
    buildSampleReport(report);
    QSet<QString> present;
    for (const TfrxComponent* c : report.AllObjects()) present.insert(QLatin1String(c->metaObject()->className()));
    for (const QString& name : engine::ClassRegistry::instance().classNames())
        EXPECT_TRUE(present.contains(name)) << name.toStdString();
}

TEST(TemplateRoundTrip, ValuesComeBackExactly) {
    TfrxReport original(nullptr);
    buildSampleReport(original);
    TfrxReport loaded(nullptr);
    loadBytes(loaded, saved(original));

    auto* memo = qobject_cast<TfrxMemoView*>(loaded.FindObject(QStringLiteral("Memo1")));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), QString::fromUtf8(kAwkwardText));
    EXPECT_EQ(memo->DisplayFormat.Kind, frx::fkNumeric);
    EXPECT_EQ(memo->DisplayFormat.FormatStr, QStringLiteral("cn"));
    EXPECT_EQ(memo->DisplayFormat.ThousandSeparator, QString());
    EXPECT_EQ(memo->Font.Name, QStringLiteral("黑体"));
    EXPECT_EQ(memo->Font.Size, 10.5);
    EXPECT_EQ(memo->Font.Style, frx::fsBold | frx::fsUnderline);
    EXPECT_EQ(memo->Font.Color, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(memo->Color, QColor(255, 255, 0));
    EXPECT_EQ(memo->Frame.Typ, frx::ftLeft | frx::ftBottom);
    EXPECT_EQ(memo->HAlign, frx::haRight);
    EXPECT_FALSE(memo->WordWrap);
    EXPECT_EQ(memo->DataSetName(), QStringLiteral("订单"));
    EXPECT_EQ(memo->Parent()->Name(), QStringLiteral("MasterData1"));

    auto* plain = qobject_cast<TfrxMemoView*>(loaded.FindObject(QStringLiteral("Memo2")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Width(), 1e-7);
    EXPECT_EQ(plain->Height(), 123456789.125);
    EXPECT_FALSE(plain->Font.Color.isValid());
    EXPECT_FALSE(plain->Visible());

    auto* picture = qobject_cast<TfrxPictureView*>(loaded.FindObject(QStringLiteral("Picture1")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Picture(), pictureBytes("PNG"));
    EXPECT_EQ(picture->GraphicFormat(), QStringLiteral("PNG"));
    EXPECT_EQ(picture->Image().size(), QSize(8, 6));

    auto* page = qobject_cast<TfrxReportPage*>(loaded.FindObject(QStringLiteral("Page1")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Orientation(), frx::poLandscape);
    EXPECT_EQ(page->PaperWidth, 297);
    EXPECT_EQ(page->PaperHeight, 210);
    auto* a5 = qobject_cast<TfrxReportPage*>(loaded.FindObject(QStringLiteral("Page2")));
    ASSERT_NE(a5, nullptr);
    EXPECT_EQ(a5->PaperSize(), 11);
    EXPECT_EQ(a5->PaperWidth, 148);

    auto* master = qobject_cast<TfrxMasterData*>(loaded.FindObject(QStringLiteral("MasterData1")));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->RowCount(), 10);
    EXPECT_EQ(master->VirtualDataSet()->RangeEndCount, 10);
    EXPECT_EQ(master->AppendBlankCells, frx::abcByRecordCount);
    EXPECT_EQ(master->ChildBand(), loaded.FindObject(QStringLiteral("Child1")));

    auto* counter = qobject_cast<TfrxUserDataSet*>(loaded.FindObject(QStringLiteral("Counter")));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->UserName(), QStringLiteral("计数"));
    EXPECT_EQ(counter->Fields, (QStringList{QStringLiteral("序号"), QStringLiteral("Name")}));

    EXPECT_EQ(loaded.ScriptText, original.ScriptText);
    EXPECT_TRUE(loaded.EngineOptions.DoublePass);
    EXPECT_EQ(loaded.Variables(), original.Variables());
}

TEST(TemplateRoundTrip, FilesRoundTripAndRememberTheirName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("模板.rpt"));
    TfrxReport original(nullptr);
    buildSampleReport(original);
    original.SaveToFile(path);
    EXPECT_EQ(original.FileName, path);

    TfrxReport loaded(nullptr);
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.FileName, path);
    EXPECT_EQ(saved(loaded), saved(original));
}

TEST(TemplateRoundTrip, LoadingClearsWhatTheTemplateDoesNotSay) {
    TfrxReport report(nullptr);
    buildSampleReport(report);
    report.Modified = true;
    TfrxReport empty(nullptr);
    empty.NewReport();
    loadBytes(report, saved(empty));
    EXPECT_EQ(treeOf(report), QStringLiteral("TfrxDataPage:Data TfrxReportPage:Page1"));
    EXPECT_TRUE(report.ScriptText.isEmpty());
    EXPECT_EQ(report.Variables().Count(), 0);
    EXPECT_FALSE(report.EngineOptions.DoublePass);
    EXPECT_FALSE(report.Modified);
}

} // namespace
} // namespace jx::test
