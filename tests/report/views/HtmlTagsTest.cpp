// Memos that allow HTML tags: the tags change the look of the text instead
// of printing, in pictures and in the PDF's text; a memo without the
// setting prints them as written.
#include "report/engine/output/PdfExport.h"
#include "report/engine/views/MemoHtmlText.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tests/support/PrintedOutput.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

using engine::HtmlRun;
using engine::HtmlText;

struct ParseCase {
    const char* source;
    const char* text;
    // One letter a run: n plain, b bold, i italic, u underline, s strike,
    // ^ superscript, _ subscript, r red.
    const char* looks;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.source; }

char lookOf(const HtmlRun& r) {
    if (r.color == QColor(Qt::red)) return 'r';
    if (r.shift > 0) return '^';
    if (r.shift < 0) return '_';
    if (r.bold) return 'b';
    if (r.italic) return 'i';
    if (r.underline) return 'u';
    if (r.strikeOut) return 's';
    return 'n';
}

class HtmlReading : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HtmlReading, TagsBecomeLooksAndEntitiesCharacters) {
    const ParseCase& c = GetParam();
    const HtmlText html(QString::fromUtf8(c.source));
    EXPECT_EQ(html.Text(), QString::fromUtf8(c.text));
    std::string looks;
    for (const HtmlRun& r : html.Runs()) looks += lookOf(r);
    EXPECT_EQ(looks, c.looks);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, HtmlReading,
    ::testing::Values(ParseCase{"a<b>b</b>c", "abc", "nbn"}, ParseCase{"<I>x</I>", "x", "i"},
                      ParseCase{"<u>x</u><s>y</s><strike>z</strike>", "xyz", "us"},
                      ParseCase{"H<sub>2</sub>O x<sup>2</sup>", "H2O x2", "n_n^"},
                      ParseCase{"<font color=\"#FF0000\">红</font>", "红", "r"},
                      ParseCase{"<font color='red'>a</font><font color=clRed>b</font>", "ab", "r"},
                      ParseCase{"one<br>two<BR/>three", "one\ntwo\nthree", "n"},
                      ParseCase{"&lt;b&gt; &amp; &quot;q&quot;&nbsp;&#20013;", "<b> & \"q\" 中", "n"},
                      ParseCase{"a < b <未知> </b>c", "a < b <未知> c", "n"},
                      ParseCase{"<b>unclosed", "unclosed", "b"}, ParseCase{"x\r\ny", "x\ny", "n"}));

TEST(HtmlReading, AMemoSplitBetweenPagesKeepsItsOpenTagsInBothParts) {
    const HtmlText html(QStringLiteral("a<b>bc<font color=\"#ff0000\">de</font></b>f"));
    ASSERT_EQ(html.Text(), QStringLiteral("abcdef"));
    EXPECT_EQ(html.SourceBefore(3), QStringLiteral("a<b>bc<font color=\"#ff0000\">"));
    const HtmlText rest(html.SourceFrom(3));
    EXPECT_EQ(rest.Text(), QStringLiteral("def"));
    ASSERT_EQ(rest.Runs().size(), 2u);
    EXPECT_TRUE(rest.Runs()[0].bold);
    EXPECT_EQ(rest.Runs()[0].color, QColor(Qt::red));
    EXPECT_FALSE(rest.Runs()[1].bold);
}

int RedPixels(const QImage& image, const QRectF& rect) {
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            if (Near(ColourIn(image, rect, x / 400.0, y / 40.0), QColor(Qt::red), 70)) ++red;
    return red;
}

TEST(HtmlTags, TheTaggedMemoDrawsItsRedPartRedAndTheUntaggedOneDrawsNoRed) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("htmltags.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const QImage image = RenderAt(page, 150);
    const auto tagged = ObjectsNamed(page, QStringLiteral("Tagged"));
    const auto untagged = ObjectsNamed(page, QStringLiteral("Untagged"));
    ASSERT_EQ(tagged.size(), 1u);
    ASSERT_EQ(untagged.size(), 1u);
    EXPECT_GT(RedPixels(image, tagged[0]->Rect), 100);
    EXPECT_EQ(RedPixels(image, untagged[0]->Rect), 0);
}

TEST(HtmlTags, LineBreakTagsMakeTheMemoAsTallAsItsLines) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("htmltags.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const auto lines = ObjectsNamed(report.PreviewPages().Page(0), QStringLiteral("Lines"));
    ASSERT_EQ(lines.size(), 1u);
    // Three lines of 13-pixel Arial are well over 10 mm; one line is under 6.
    EXPECT_GT(lines[0]->Rect.height(), 10.0);
}

TEST(HtmlTags, ThePdfHoldsTheTextWithoutItsTags) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("htmltags.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("html.pdf"));
    engine::ExportToPdf(report.PreviewPages(), pdf);
    const QString text = PdfText(pdf).simplified();
    for (const char* expected : {"PLAIN BOLD REDTEXT", "<TAG> <x>", "<font color=\"#ff0000\">REDTEXT</font>", "ONE", "TWO",
                                 "THREE"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<b>"))) << text.toStdString();
}

} // namespace
} // namespace jx::test
