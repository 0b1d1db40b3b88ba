// Saving gives the same format: a template loaded and saved unchanged keeps
// every object, attribute and value; a changed one changes only what was
// changed; a template made here is written as the Windows engine reads it.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReportPage.h"
#include "tests/report/template/Fr3Support.h"
#include "tools/templatecheck/TemplateCheck.h"
#include "tools/templatecheck/XmlCompare.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

// The attributes of the element with that Name in a saved template.
QXmlStreamAttributes attributesOf(const QByteArray& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.attributes().value(QLatin1String("Name")) == name) return reader.attributes();
        if (!reader.isStartElement()) reader.readNext();
    }
    return {};
}

QByteArray imageFile(const QColor& color, const char* format) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

template <typename T>
T* place(TfrxComponent* parent, const QString& name) {
    auto object = std::make_unique<T>();
    object->SetParent(parent);
    T* raw = object.release();
    raw->SetName(name);
    return raw;
}

class Fr3RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(Fr3RoundTrip, LoadedAndSavedUnchangedKeepsEveryObjectAttributeAndValue) {
    const QString name = QString::fromLatin1(GetParam());
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(name));
    const QByteArray saved = SaveFr3(report);
    EXPECT_EQ(templatecheck::FirstDifference(Fr3Bytes(name), saved), QString()) << saved.toStdString();

    // And the saved template is stable (beside its parent, for an inherited one).
    QTemporaryDir dir;
    QFile::copy(Fr3Path(QStringLiteral("base.fr3")), dir.filePath(QStringLiteral("base.fr3")));
    QFile file(dir.filePath(QStringLiteral("saved.fr3")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();
    TfrxReport again(nullptr);
    again.LoadFromFile(file.fileName());
    EXPECT_EQ(SaveFr3(again), saved);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Fr3RoundTrip,
                         ::testing::Values("invoice.fr3", "legacy.fr3", "base.fr3", "child.fr3", "packing.fr3",
                                           "numbered.fr3"));

TEST(Fr3Save, AChangeRewritesOnlyThatValueInTheFilesUnits) {
    TfrxReport report(nullptr);
    LoadFr3(report, Fr3Bytes(QStringLiteral("invoice.fr3")));
    auto* amount = ObjectOf<TfrxMemoView>(report, QStringLiteral("AmountMemo"));
    ASSERT_NE(amount, nullptr);
    amount->SetLeft(50);
    amount->Font.Size = 12;
    const QXmlStreamAttributes a = attributesOf(SaveFr3(report), QStringLiteral("AmountMemo"));
    EXPECT_NEAR(a.value(QLatin1String("Left")).toDouble(), 50 * 96 / 25.4, 1e-6);
    EXPECT_EQ(a.value(QLatin1String("Font.Height")), QLatin1String("-16"));
    // Untouched values keep the file's spelling.
    EXPECT_EQ(a.value(QLatin1String("Width")), QLatin1String("151,1812"));
    EXPECT_EQ(a.value(QLatin1String("Frame.Typ")), QLatin1String("[ftLeft,ftRight,ftTop,ftBottom]"));
    EXPECT_EQ(a.value(QLatin1String("Font.Charset")), QLatin1String("1"));
    // The order of the attributes stays.
    EXPECT_EQ(a[1].name(), QLatin1String("Left"));
}

TEST(Fr3Save, ATemplateMadeHereUsesTheFormatsNamesUnitsAndSpellings) {
    TfrxReport report(nullptr);
    report.NewReport();
    report.ScriptText = QStringLiteral("begin\r\nend.");
    auto* master = place<TfrxMasterData>(report.FindObject(QStringLiteral("Page1")), QStringLiteral("MasterData1"));
    master->SetBounds(0, 25.4, 190, 6);
    master->SetDataSetName(QStringLiteral("orders"));
    auto* m = place<TfrxMemoView>(master, QStringLiteral("Memo1"));
    m->SetBounds(12.7, 0, 25.4, 6);
    m->SetText(QStringLiteral("第一行\r\n[orders.\"名称\"]"));
    m->Font.Size = 10.5;
    m->Font.Style = frx::fsBold | frx::fsUnderline;
    m->Font.Color = QColor(0x12, 0x34, 0x56);
    m->Frame.Typ = frx::ftLeft | frx::ftBottom;
    m->Frame.Width = 1.5;
    m->Color = QColor();
    m->HAlign = frx::haRight;

    const QByteArray saved = SaveFr3(report);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<TfrxReport ScriptText.Text=\"begin&#13;&#10;end.\">"));
    const QXmlStreamAttributes band_ = attributesOf(saved, QStringLiteral("MasterData1"));
    EXPECT_EQ(band_.value(QLatin1String("Top")), QLatin1String("96"));
    const QXmlStreamAttributes a = attributesOf(saved, QStringLiteral("Memo1"));
    EXPECT_EQ(a[0].name(), QLatin1String("Name"));
    EXPECT_EQ(a.value(QLatin1String("Left")), QLatin1String("48"));
    EXPECT_EQ(a.value(QLatin1String("Width")), QLatin1String("96"));
    EXPECT_EQ(a.value(QLatin1String("Text")), QStringLiteral("第一行\r\n[orders.\"名称\"]"));
    EXPECT_EQ(a.value(QLatin1String("Font.Height")), QLatin1String("-14"));
    EXPECT_EQ(a.value(QLatin1String("Font.Style")), QLatin1String("5"));
    EXPECT_EQ(a.value(QLatin1String("Font.Color")), QString::number(0x563412));
    EXPECT_EQ(a.value(QLatin1String("Frame.Typ")), QLatin1String("9"));
    EXPECT_EQ(a.value(QLatin1String("Frame.Width")), QLatin1String("2"));
    EXPECT_EQ(a.value(QLatin1String("HAlign")), QLatin1String("haRight"));
    EXPECT_FALSE(a.hasAttribute(QLatin1String("Color"))); // clNone is the memo's default

    // Read back, every value is what was set.
    TfrxReport back(nullptr);
    LoadFr3(back, saved);
    auto* b = ObjectOf<TfrxMemoView>(back, QStringLiteral("Memo1"));
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->Left(), 12.7);
    EXPECT_DOUBLE_EQ(b->Height(), 6);
    EXPECT_DOUBLE_EQ(b->Font.Size, 10.5);
    EXPECT_EQ(b->Font.Color, QColor(0x12, 0x34, 0x56));
    EXPECT_DOUBLE_EQ(b->Frame.Width, 1.5);
    EXPECT_EQ(b->Text(), m->Text());
}

TEST(Fr3Save, AFontSizeBetweenWholePixelsComesBackAsSet) {
    TfrxReport report(nullptr);
    report.NewReport();
    auto* master = place<TfrxMasterData>(report.FindObject(QStringLiteral("Page1")), QStringLiteral("MasterData1"));
    place<TfrxMemoView>(master, QStringLiteral("Memo1"))->Font.Size = 14;  // 18.67 pixels
    place<TfrxMemoView>(master, QStringLiteral("Memo2"))->Font.Size = 10.5; // 14 pixels
    const QByteArray saved = SaveFr3(report);
    const QXmlStreamAttributes a = attributesOf(saved, QStringLiteral("Memo1"));
    EXPECT_EQ(a.value(QLatin1String("Font.Height")), QLatin1String("-19"));
    EXPECT_EQ(a.value(QLatin1String("Font.Size")), QLatin1String("14"));
    EXPECT_FALSE(attributesOf(saved, QStringLiteral("Memo2")).hasAttribute(QLatin1String("Font.Size")));
    TfrxReport back(nullptr);
    LoadFr3(back, saved);
    EXPECT_DOUBLE_EQ(ObjectOf<TfrxMemoView>(back, QStringLiteral("Memo1"))->Font.Size, 14);
    EXPECT_DOUBLE_EQ(ObjectOf<TfrxMemoView>(back, QStringLiteral("Memo2"))->Font.Size, 10.5);
    EXPECT_EQ(SaveFr3(back), saved);
}

TEST(Fr3Save, PicturesTravelAsTheWindowsPictureStream) {
    TfrxReport report(nullptr);
    report.NewReport();
    auto* master = place<TfrxMasterData>(report.FindObject(QStringLiteral("Page1")), QStringLiteral("MasterData1"));
    auto* p = place<TfrxPictureView>(master, QStringLiteral("Picture1"));
    const QByteArray png = imageFile(Qt::red, "PNG");
    p->SetPicture(png);

    const QByteArray saved = SaveFr3(report);
    const QString data = attributesOf(saved, QStringLiteral("Picture1")).value(QLatin1String("Picture.PropData")).toString();
    // "\x04Data", binary, length, "\x09TPngImage", the PNG file.
    EXPECT_TRUE(data.startsWith(QStringLiteral("0444617461") + QStringLiteral("0A"))) << data.left(40).toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("0954506E67496D616765") + QString::fromLatin1(png.left(8).toHex().toUpper())));

    TfrxReport back(nullptr);
    LoadFr3(back, saved);
    auto* b = ObjectOf<TfrxPictureView>(back, QStringLiteral("Picture1"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Picture(), png);
    EXPECT_EQ(b->Image().pixelColor(1, 1), QColor(Qt::red));
}

TEST(Fr3Save, ABitmapStreamWithItsLengthLoads) {
    const QByteArray bmp = imageFile(Qt::blue, "BMP");
    QByteArray stream = QByteArray("\x07TBitmap");
    const quint32 n = quint32(bmp.size());
    stream.append(reinterpret_cast<const char*>(&n), 4).append(bmp);
    const QByteArray xml = "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"M\"><TfrxPictureView Name=\"P\" "
                           "Picture.PropData=\"" + stream.toHex().toUpper() + "\"/></TfrxMasterData></TfrxReportPage></TfrxReport>";
    TfrxReport report(nullptr);
    LoadFr3(report, xml);
    auto* p = ObjectOf<TfrxPictureView>(report, QStringLiteral("P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GraphicFormat(), QStringLiteral("BMP"));
    EXPECT_EQ(p->Image().pixelColor(0, 0), QColor(Qt::blue));
    // Unchanged, it is written back as it came.
    EXPECT_EQ(templatecheck::FirstDifference(xml, SaveFr3(report)), QString());
}

TEST(Fr3Save, AnInheritedTemplateIsSavedAsOneHoldingOnlyTheChildsChanges) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("child.fr3")));
    auto* pageMemo = ObjectOf<TfrxMemoView>(report, QStringLiteral("PageMemo"));
    ASSERT_NE(pageMemo, nullptr);
    pageMemo->SetText(QStringLiteral("页 [Page#]"));
    const QByteArray saved = SaveFr3(report);
    EXPECT_TRUE(saved.contains("<inherited ParentReport=\"base.fr3\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("<inherited Name=\"PageMemo\" Text=\"页 [Page#]\"/>").toUtf8()))
        << saved.toStdString();
    EXPECT_FALSE(saved.contains("Font.Name")) << saved.toStdString(); // the parent's own values stay there
    // The designer's copies of the template load again without the file.
    LoadFr3(report, saved);
    EXPECT_EQ(ObjectOf<TfrxMemoView>(report, QStringLiteral("PageMemo"))->Text(), QStringLiteral("页 [Page#]"));

    QTemporaryDir dir;
    QFile::copy(Fr3Path(QStringLiteral("base.fr3")), dir.filePath(QStringLiteral("base.fr3")));
    report.SaveToFile(dir.filePath(QStringLiteral("child2.fr3")));
    TfrxReport back(nullptr);
    back.LoadFromFile(dir.filePath(QStringLiteral("child2.fr3")));
    auto* b = ObjectOf<TfrxMemoView>(back, QStringLiteral("PageMemo"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Text(), QStringLiteral("页 [Page#]"));
    EXPECT_EQ(ObjectOf<TfrxMemoView>(back, QStringLiteral("CompanyMemo"))->Text(), QStringLiteral("子公司"));
}

TEST(Fr3Save, TheCheckProgramFindsEveryFixtureLoadedEqualAndPrintable) {
    QTemporaryDir pdfs;
    templatecheck::CheckOptions options;
    options.pdfFolder = pdfs.path();
    const QStringList files = templatecheck::TemplateFiles(Fr3Folder());
    ASSERT_GE(files.size(), 4);
    for (const QString& file : files) {
        const templatecheck::CheckResult r = templatecheck::CheckTemplate(file, options);
        EXPECT_TRUE(r.loaded && r.roundTripEqual && r.error.isEmpty()) << templatecheck::ResultLine(r).toStdString();
        EXPECT_GE(r.pages, 1) << file.toStdString();
        EXPECT_TRUE(QFile::exists(r.pdf)) << file.toStdString();
    }
    const templatecheck::CheckResult refused =
        templatecheck::CheckTemplate(Fr3Path(QStringLiteral("refused/orphan.fr3")), options);
    EXPECT_FALSE(refused.loaded);
    EXPECT_TRUE(templatecheck::ResultLine(refused).contains(QStringLiteral("missing.fr3")));
}

} // namespace
} // namespace jx::test
