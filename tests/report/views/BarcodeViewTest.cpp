// Bar code views prepared in reports, rendered at printer resolution and
// read back with real bar code readers.
#include "tests/report/prepare/PrepareFixture.h"
#include "tests/report/views/BarcodeDecoder.h"
#include "tests/support/PrintedOutput.h"

#include "report/engine/designer/WorkspacePainter.h"
#include "report/engine/output/PageRenderer.h"
#include "report/engine/output/PdfExport.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/views/BarcodeDrawing.h"
#include "report/engine/views/TfrxBarCodeView.h"
#include "report/engine/views/TfrxBarcode2DView.h"

#include <QMetaEnum>
#include <QMultiMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using jx::engine::BarcodeDrawing;
using jx::engine::PreparedKind;
using jx::engine::PreparedObject;
using jx::test::DecodeBarcodes;
using jx::test::Reader;
using jx::test::RunTool;
using jx::test::ReportBuilder;

namespace {

template <typename T>
T* AddView(TfrxBand* band, const QString& name, QRectF mm) {
    auto view = std::make_unique<T>();
    view->SetParent(band);
    T* raw = view.release();
    raw->SetName(name);
    raw->SetBounds(mm.left(), mm.top(), mm.width(), mm.height());
    return raw;
}

const BarcodeDrawing* DrawingOf(const PreparedObject* o) {
    if (!o || o->Kind != PreparedKind::Drawing) return nullptr;
    return dynamic_cast<const BarcodeDrawing*>(o->Drawing.get());
}

QImage Page(ReportBuilder& b, int page = 0) { return jx::engine::RenderPageImage(b.Pages().Page(page), 300); }

template <typename E>
E EnumKey(const char* key) {
    bool ok = false;
    const int value = QMetaEnum::fromType<E>().keyToValue(key, &ok);
    if (!ok) throw std::invalid_argument(key);
    return E(value);
}

struct LinearCase {
    const char* barType;
    const char* text;
    const char* decoded;
};

std::ostream& operator<<(std::ostream& out, const LinearCase& c) { return out << c.barType << ' ' << c.text; }

class LinearSymbology : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearSymbology, RenderedBarcodeDecodesToItsText) {
    if (!jx::test::HasReader(Reader::Zbar)) GTEST_SKIP() << "zbarimg is not installed";
    const LinearCase& c = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("BarCode1"), {10, 2, 120, 25});
    view->BarType = EnumKey<frxbar::TfrxBarcodeType>(c.barType);
    view->Text = QString::fromUtf8(c.text);
    view->Zoom = 1.5;
    ASSERT_TRUE(b.Prepare());
    const auto objects = b.ObjectsOf(0, QStringLiteral("BarCode1"));
    ASSERT_EQ(objects.size(), 1u);
    const BarcodeDrawing* drawing = DrawingOf(objects[0]);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->Error(), QString());
    EXPECT_EQ(DecodeBarcodes(Page(b)), QStringList{QString::fromUtf8(c.decoded)});
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, LinearSymbology,
    ::testing::Values(LinearCase{"bcCode128", "JX-2024/0001 ab", "JX-2024/0001 ab"},
                      LinearCase{"bcCode128A", "ABC-123", "ABC-123"},
                      LinearCase{"bcCode128B", "Print me 42", "Print me 42"},
                      LinearCase{"bcCode128C", "20241217", "20241217"},
                      LinearCase{"bcCode39", "JX-39 A", "JX-39 A"},
                      LinearCase{"bcCode93", "CODE 93", "CODE 93"},
                      LinearCase{"bcCode_2_5_interleaved", "12345670", "12345670"},
                      LinearCase{"bcCodeEAN13", "590123412345", "5901234123457"},
                      LinearCase{"bcCodeEAN13", "6901234567892", "6901234567892"},
                      LinearCase{"bcCodeEAN8", "9638507", "96385074"},
                      LinearCase{"bcCodeUPC_A", "03600029145", "036000291452"},
                      LinearCase{"bcCodeCodabar", "A40156B", "A40156B"}));

struct SquareCase {
    const char* barType;
    const char* text;
    Reader reader;
};

std::ostream& operator<<(std::ostream& out, const SquareCase& c) { return out << c.barType; }

class TwoDimensionalSymbology : public ::testing::TestWithParam<SquareCase> {};

TEST_P(TwoDimensionalSymbology, RenderedSymbolDecodesToItsText) {
    const SquareCase& c = GetParam();
    if (!jx::test::HasReader(c.reader)) GTEST_SKIP() << "no reader for " << c.barType;
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 45);
    auto* view = AddView<TfrxBarcode2DView>(title, QStringLiteral("Code2D"), {10, 2, 40, 40});
    view->BarType = EnumKey<frxbar::TfrxBarcode2DType>(c.barType);
    view->Text = QString::fromUtf8(c.text);
    ASSERT_TRUE(b.Prepare());
    const BarcodeDrawing* drawing = DrawingOf(b.ObjectsOf(0, QStringLiteral("Code2D")).at(0));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->Error(), QString());
    EXPECT_EQ(DecodeBarcodes(Page(b), c.reader), QStringList{QString::fromUtf8(c.text)});
}

INSTANTIATE_TEST_SUITE_P(Symbologies, TwoDimensionalSymbology,
                         ::testing::Values(SquareCase{"bcCodeQR", "https://print.example/r?id=42", Reader::Zbar},
                                           SquareCase{"bcCodeQR", "收款收据 No.42 人民币壹佰元整", Reader::Zbar},
                                           SquareCase{"bcCodeDataMatrix", "JX-DM-0042", Reader::Dmtx}));

// No reader for PDF417 is packaged: the symbol is laid out by zint with the
// rows and columns of a PDF417 symbol, and drawn inside the view.
TEST(Pdf417, LaysOutRowsOfCodewordsInsideTheView) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    auto* view = AddView<TfrxBarcode2DView>(title, QStringLiteral("Pdf"), {10, 2, 80, 25});
    view->BarType = frxbar::bcCodePDF417;
    view->Text = QStringLiteral("JX PDF417 0042");
    ASSERT_TRUE(b.Prepare());
    const BarcodeDrawing* drawing = DrawingOf(b.ObjectsOf(0, QStringLiteral("Pdf")).at(0));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->Error(), QString());
    EXPECT_LE(drawing->SymbolSize().width(), 80.001);
    EXPECT_LE(drawing->SymbolSize().height(), 25.001);
    EXPECT_GT(drawing->SymbolSize().width(), drawing->SymbolSize().height()); // rows wider than tall
}

class Rotation : public ::testing::TestWithParam<int> {};

// Turned a quarter, the bars run across the view's width and the symbol
// reads along its height.
TEST_P(Rotation, TurnedBarcodeStillDecodesAndRunsAlongTheTurnedSide) {
    if (!jx::test::HasReader(Reader::Zbar)) GTEST_SKIP() << "zbarimg is not installed";
    const int rotation = GetParam();
    const bool turned = rotation == 90 || rotation == 270;
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 80);
    const QRectF box = turned ? QRectF(20, 2, 25, 75) : QRectF(20, 2, 75, 25);
    auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("Turned"), box);
    view->BarType = frxbar::bcCode128;
    view->Text = QStringLiteral("ROT-%1").arg(rotation);
    view->Rotation = rotation;
    view->Zoom = 2;
    view->HAlign = frx::haCenter;
    ASSERT_TRUE(b.Prepare());
    const QImage page = Page(b);
    EXPECT_EQ(DecodeBarcodes(page), QStringList{view->Text});

    // The dark pixels stay inside the view and span more of its long side.
    const double k = 300 / 25.4;
    const QRectF onPage = b.RectsOf(0, QStringLiteral("Turned")).at(0);
    QRect dark;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) dark |= QRect(x, y, 1, 1);
    ASSERT_FALSE(dark.isEmpty());
    EXPECT_TRUE(QRectF(onPage.left() * k - 2, onPage.top() * k - 2, onPage.width() * k + 4, onPage.height() * k + 4)
                    .contains(QRectF(dark)));
    if (turned) EXPECT_GT(dark.height(), 1.5 * dark.width());
    else EXPECT_GT(dark.width(), 1.5 * dark.height());
}

INSTANTIATE_TEST_SUITE_P(QuarterTurns, Rotation, ::testing::Values(0, 90, 180, 270));

// A bar code bound to a data field and one with an expression encode each
// record's value.
TEST(DataBoundBarcode, EncodesEachRecordsValue) {
    if (!jx::test::HasReader(Reader::Zbar)) GTEST_SKIP() << "zbarimg is not installed";
    ReportBuilder b;
    TfrxDBDataset* d = b.Data(QStringLiteral("d"), {QStringLiteral("code")},
                              {{QStringLiteral("JX0001")}, {QStringLiteral("JX0002")}, {QStringLiteral("JX0003")}});
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 25);
    auto* field = AddView<TfrxBarCodeView>(master, QStringLiteral("ByField"), {5, 2, 70, 20});
    field->BarType = frxbar::bcCode128;
    field->SetDataSet(d);
    field->DataField = QStringLiteral("code");
    auto* expression = AddView<TfrxBarcode2DView>(master, QStringLiteral("ByExpression"), {110, 2, 20, 20});
    expression->Expression = QStringLiteral("<d.\"code\"> + '-QR'");
    ASSERT_TRUE(b.Prepare());

    QStringList texts = DecodeBarcodes(Page(b));
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("JX0001"), QStringLiteral("JX0001-QR"), QStringLiteral("JX0002"),
                                  QStringLiteral("JX0002-QR"), QStringLiteral("JX0003"), QStringLiteral("JX0003-QR")}));
    // The view itself is left as it was.
    EXPECT_EQ(field->Data(), field->Text);
}

struct InvalidCase {
    const char* name;
    bool twoDimensional;
    int barType;
    QString text;
    const char* says;
};

std::ostream& operator<<(std::ostream& out, const InvalidCase& c) { return out << c.name; }

class InvalidData : public ::testing::TestWithParam<InvalidCase> {};

// Data a symbology cannot hold does not stop the report: the view shows why
// in red where the bar code would be.
TEST_P(InvalidData, IsDrawnAsAnErrorInsteadOfBars) {
    const InvalidCase& c = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    const QRectF box(10, 2, 60, 25);
    if (c.twoDimensional) {
        auto* view = AddView<TfrxBarcode2DView>(title, QStringLiteral("Bad"), box);
        view->BarType = frxbar::TfrxBarcode2DType(c.barType);
        view->Text = c.text;
    } else {
        auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("Bad"), box);
        view->BarType = frxbar::TfrxBarcodeType(c.barType);
        view->Text = c.text;
    }
    ASSERT_TRUE(b.Prepare());
    const BarcodeDrawing* drawing = DrawingOf(b.ObjectsOf(0, QStringLiteral("Bad")).at(0));
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->Error().startsWith(QStringLiteral("条码数据无效：")));
    EXPECT_TRUE(drawing->Error().contains(QString::fromUtf8(c.says), Qt::CaseInsensitive)) << drawing->Error().toStdString();

    const QImage page = Page(b);
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor p = page.pixelColor(x, y);
            if (p.red() > 200 && p.green() < 100 && p.blue() < 100) ++red;
        }
    EXPECT_GT(red, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidData,
    ::testing::Values(InvalidCase{"LettersInEan13", false, frxbar::bcCodeEAN13, QStringLiteral("59012341234X"), "EAN-13"},
                      InvalidCase{"WrongEan13CheckDigit", false, frxbar::bcCodeEAN13, QStringLiteral("5901234123450"), "check"},
                      InvalidCase{"OddCode128C", false, frxbar::bcCode128C, QStringLiteral("12345"), "128C"},
                      InvalidCase{"LowerCaseCode128A", false, frxbar::bcCode128A, QStringLiteral("abc"), "128A"},
                      InvalidCase{"ChineseInCode39", false, frxbar::bcCode39, QStringLiteral("编号42"), "invalid"},
                      InvalidCase{"TooLongForQr", true, frxbar::bcCodeQR, QString(8000, QLatin1Char('9')), "too long"}),
    [](const auto& info) { return std::string(info.param.name); });

// The PDF export draws the bars as vectors: no picture in the file, and the
// page rendered from it reads back.
TEST(BarcodePdf, IsVectorAndReadsBack) {
    if (!jx::test::HasReader(Reader::Zbar)) GTEST_SKIP() << "zbarimg is not installed";
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 50);
    auto* linear = AddView<TfrxBarCodeView>(title, QStringLiteral("Linear"), {10, 2, 80, 20});
    linear->BarType = frxbar::bcCode128;
    linear->Text = QStringLiteral("PDF-128");
    auto* qr = AddView<TfrxBarcode2DView>(title, QStringLiteral("Qr"), {120, 2, 30, 30});
    qr->Text = QStringLiteral("PDF-QR");
    ASSERT_TRUE(b.Prepare());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
    jx::engine::ExportToPdf(b.Pages(), pdf);

    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(listed.size(), 2) << "only the heading lines, no pictures";

    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(raster.waitForFinished(60000));
    QStringList texts = DecodeBarcodes(QImage(dir.filePath(QStringLiteral("page.png"))));
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("PDF-128"), QStringLiteral("PDF-QR")}));
}

// The optional check digit is added when asked for, and read back with the data.
TEST(CheckDigit, IsAddedWhenAskedFor) {
    if (!jx::test::HasReader(Reader::Zbar)) GTEST_SKIP() << "zbarimg is not installed";
    struct Case {
        frxbar::TfrxBarcodeType type;
        QString text, without, with;
    };
    // Code 39's modulo 43 check of "JX39" is "L"; the 2 of 5 check of 1234567
    // is 0, and without it the odd number of digits gets a leading zero.
    for (const Case& c : {Case{frxbar::bcCode39, QStringLiteral("JX39"), QStringLiteral("JX39"), QStringLiteral("JX39L")},
                          Case{frxbar::bcCode_2_5_interleaved, QStringLiteral("1234567"), QStringLiteral("01234567"), QStringLiteral("12345670")}}) {
        for (bool check : {false, true}) {
            ReportBuilder b;
            auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
            auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("Checked"), {10, 2, 100, 25});
            view->BarType = c.type;
            view->Text = c.text;
            view->Zoom = 1.5;
            view->CalcCheckSum = check;
            ASSERT_TRUE(b.Prepare());
            EXPECT_EQ(DecodeBarcodes(Page(b)), QStringList{check ? c.with : c.without})
                << c.text.toStdString() << (check ? " with check digit" : "");
        }
    }
}

// The readable text below the bars goes into the PDF as text, and only when
// ShowText is set.
TEST(ReadableText, IsWrittenBelowTheBarsOnlyWhenShown) {
    for (bool shown : {true, false}) {
        ReportBuilder b;
        auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
        auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("Ean"), {10, 2, 60, 25});
        view->BarType = frxbar::bcCodeEAN13;
        view->Text = QStringLiteral("690123456789");
        view->ShowText = shown;
        view->Zoom = 2;
        ASSERT_TRUE(b.Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ean.pdf"));
        jx::engine::ExportToPdf(b.Pages(), pdf);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified().remove(QLatin1Char(' '));
        // The check digit zint adds is written too.
        EXPECT_EQ(words, shown ? QStringLiteral("6901234567892") : QString()) << words.toStdString();
    }
}

// The designer draws a bar code with the engine's drawing of its design text.
TEST(DesignerPage, ShowsTheBarcodeOfItsText) {
    if (!jx::test::HasReader(Reader::Zbar)) GTEST_SKIP() << "zbarimg is not installed";
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("Designed"), {10, 5, 80, 25});
    view->BarType = frxbar::bcCode128;
    view->Text = QStringLiteral("DESIGN-128");
    view->Zoom = 1.5;
    const double k = 300 / 25.4;
    QImage picture(int(b.Page->PaperWidth * k), int(b.Page->PaperHeight * k), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    jx::engine::paintDesignPage(painter, *b.Page, k, 0);
    painter.end();
    EXPECT_EQ(DecodeBarcodes(picture), QStringList{view->Text});
}

TEST(BarcodeClasses, AreRegisteredUnderTheirTemplateNames) {
    const jx::engine::ClassRegistry& registry = jx::engine::ClassRegistry::instance();
    for (const char* name : {"TfrxBarCodeView", "TfrxBarcode2DView"}) {
        std::unique_ptr<TfrxComponent> object = registry.create(QString::fromLatin1(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->metaObject()->className(), name);
    }
}

} // namespace

namespace {

QImage PdfPage(const QString& pdf, int dpi) {
    const QString base = pdf + QStringLiteral(".page");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

// The words pdftotext finds with their boxes (points): "word" -> box.
QMultiMap<QString, QRectF> PdfWords(const QString& pdf) {
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QMultiMap<QString, QRectF> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        words.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return words;
}

struct LookCase {
    const char* name;
    bool twoDimensional;
    int barType;
    const char* text;
    int rotation;
};

std::ostream& operator<<(std::ostream& out, const LookCase& c) { return out << c.name; }

class PrintedLook : public ::testing::TestWithParam<LookCase> {};

} // namespace

// The PDF and the preview draw the same bars and readable text in the same
// places: the page rendered from the PDF and the preview's picture of it
// differ only in the smoothing of edges.
TEST_P(PrintedLook, PdfPageMatchesThePreviewPicture) {
    const LookCase& c = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 60);
    const QRectF box = c.rotation == 90 ? QRectF(20, 2, 30, 55) : QRectF(20, 2, 70, 45);
    if (c.twoDimensional) {
        auto* view = AddView<TfrxBarcode2DView>(title, QStringLiteral("Code"), box);
        view->BarType = frxbar::TfrxBarcode2DType(c.barType);
        view->Text = QString::fromUtf8(c.text);
        view->Rotation = c.rotation;
        view->ShowText = true;
    } else {
        auto* view = AddView<TfrxBarCodeView>(title, QStringLiteral("Code"), box);
        view->BarType = frxbar::TfrxBarcodeType(c.barType);
        view->Text = QString::fromUtf8(c.text);
        view->Rotation = c.rotation;
        view->Zoom = 2;
        view->Font.Size = 12;
    }
    ASSERT_TRUE(b.Prepare());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("look.pdf"));
    jx::engine::ExportToPdf(b.Pages(), pdf);
    const QImage printed = PdfPage(pdf, 300).convertToFormat(QImage::Format_Grayscale8);
    const QImage preview = jx::engine::RenderPageImage(b.Pages().Page(0), 300).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(printed.isNull()) << "pdftoppm gave no page";
    // The two round the page's size to whole pixels each their own way.
    const QSize common = printed.size().boundedTo(preview.size());
    ASSERT_LE((printed.size() - common).width() + (printed.size() - common).height(), 2);

    // Edges may fall a pixel apart, and the two smooth glyphs each their own
    // way; a pixel of the PDF's page that no pixel of the preview next to it
    // matches is drawn somewhere else (a glyph moved by 0.6 mm gives over
    // a thousand).
    const auto isDark = [](const QImage& image, int x, int y) { return image.constScanLine(y)[x] < 128; };
    int dark = 0, misplaced = 0;
    for (int y = 1; y + 1 < common.height(); ++y) {
        for (int x = 1; x + 1 < common.width(); ++x) {
            dark += isDark(preview, x, y);
            const bool inPdf = isDark(printed, x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) matched = isDark(preview, x + dx, y + dy) == inPdf;
            misplaced += !matched;
        }
    }
    ASSERT_GT(dark, 500) << "nothing drawn";
    EXPECT_LT(misplaced, 100) << misplaced << " pixels of the PDF's page are not near the preview's";
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, PrintedLook,
    ::testing::Values(LookCase{"Code128", false, frxbar::bcCode128, "JX00012345", 0},
                      LookCase{"Code128Turned", false, frxbar::bcCode128, "JX00012345", 90},
                      LookCase{"Ean13GuardBars", false, frxbar::bcCodeEAN13, "690123456789", 0},
                      LookCase{"QrWithText", true, frxbar::bcCodeQR, "JX-QR-0001", 0},
                      LookCase{"QrWithChineseText", true, frxbar::bcCodeQR, "条码 JX", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The text under a 2D symbol follows the view's font: its size changed
// between two preparations, the text printed from the same view grows with
// it, and stays under the symbol.
TEST(ReadableText, FollowsTheViewsFontBetweenPreparations) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 60);
    auto* view = AddView<TfrxBarcode2DView>(title, QStringLiteral("Sized"), {10, 2, 50, 50});
    view->Text = QStringLiteral("SIZE0123");
    view->ShowText = true;
    QList<QRectF> boxes;
    for (double size : {8.0, 16.0}) {
        view->Font.Size = size;
        ASSERT_TRUE(b.Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sized.pdf"));
        jx::engine::ExportToPdf(b.Pages(), pdf);
        const QList<QRectF> found = PdfWords(pdf).values(view->Text);
        ASSERT_EQ(found.size(), 1) << "size " << size;
        boxes << found.front();
    }
    EXPECT_NEAR(boxes[1].height() / boxes[0].height(), 2.0, 0.25);
    // Both start right under the symbol, whose size does not depend on the
    // font, and stay inside the view.
    EXPECT_NEAR(boxes[1].top(), boxes[0].top(), 3);
    const QRectF onPage = b.RectsOf(0, QStringLiteral("Sized")).at(0);
    const double points = 72 / 25.4;
    for (const QRectF& box : boxes) {
        EXPECT_GT(box.top(), (onPage.top() + 20) * points);
        EXPECT_LT(box.bottom(), onPage.bottom() * points);
    }
}
