// Hostile and unusual texts: entity declarations, external DTDs and
// entities, deep nesting, large and broken texts. Each loads or fails with a
// message; none reads a file or expands without bound.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"

#include "report/dataset/TQVXMLDataSet.h"
#include "report/dataset/TSAXXMLReader.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/support/RecordingPresenter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using jx::test::failureOf;

TEST(ReaderSafety, EntityDeclarationsAreRefused) {
    // Four kinds of declaration: a general entity, a parameter entity, an external entity and an
    // unparsed entity. Each must be refused with the same message prefix, whatever its kind.
    const char* texts[] = {
        "<!DOCTYPE r [<!ENTITY a 'x'>]><r>&a;</r>",
        "<!DOCTYPE r [<!ENTITY % p 'x'>]><r/>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY n SYSTEM 'x.gif' NDATA gif>]><r/>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A fresh collection for each text keeps one failure from carrying into the next.
        TQVXMLDataSets sets;
        const QString failure = failureOf(sets, QString::fromUtf8(text));
        EXPECT_TRUE(failure.startsWith(QStringLiteral("错误：data-set XML must not declare entities (entity '")))
            << failure.toStdString();
    }
}

TEST(ReaderSafety, BillionLaughsStopsAtTheFirstDeclaration) {
    // Ten levels, each entity naming the one below it ten times, so l9 would expand to 10^9 copies
    // of "lol". The expected message names l0, so the parse stops at the first declaration, before
    // any reference is reached.
    QString doctype = QStringLiteral("<!DOCTYPE r [<!ENTITY l0 'lol'>");
    for (int i = 1; i < 10; ++i) {
        doctype += QStringLiteral("<!ENTITY l%1 '%2'>").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    }
    const QString text = doctype + QStringLiteral("]><r><dataset id='T'><fields><f id='a'/></fields>"
                                                  "<tr><td>&l9;</td></tr></dataset></r>");
    TQVXMLDataSets sets;
    EXPECT_EQ(failureOf(sets, text),
              QStringLiteral("错误：data-set XML must not declare entities (entity 'l0' on line 1)"));
    // A refused text adds no data set to the collection.
    EXPECT_EQ(sets.Count(), 0);
}

TEST(ReaderSafety, AnExternalDtdIsNeverRead) {
    // The DTD and the file it points at live in a temporary directory that is removed when dir
    // goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dtdPath = dir.filePath(QStringLiteral("evil.dtd"));
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    {
        // The inner block closes both files, so their contents are written before the parse opens
        // them.
        QFile secret(secretPath);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("SECRET");
        QFile dtd(dtdPath);
        ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
        dtd.write(QStringLiteral("<!ENTITY s SYSTEM '%1'>").arg(QUrl::fromLocalFile(secretPath).toString()).toUtf8());
    }
    // The value wraps the entity reference in brackets. A row of "[]" shows that the reference
    // brought in no text.
    const QString text = QStringLiteral("<!DOCTYPE r SYSTEM '%1'><r><dataset id='T'><fields><f id='a'/></fields>"
                                        "<tr><td>[&s;]</td></tr></dataset></r>")
                             .arg(QUrl::fromLocalFile(dtdPath).toString());
    jx::test::RecordedBoxes boxes;
    // Unread, the entity is unknown: it is skipped, and nothing of the file comes in.
    const auto loaded = jx::test::loaded(text);
    EXPECT_EQ(jx::test::rowsOf(loaded.table()), QStringList({"[]"}));
}

TEST(ReaderSafety, ADoctypeWithoutEntitiesIsAccepted) {
    // An internal subset that only declares elements loads. The refusal applies to entity
    // declarations only.
    const auto loaded = jx::test::loaded(
        QStringLiteral("<!DOCTYPE r [<!ELEMENT r ANY>]><r><dataset id='T'><fields/></dataset></r>"));
    EXPECT_EQ(loaded.sets->Count(), 1);
}

TEST(ReaderSafety, DeepNestingLoads) {
    // The data set sits inside 200000 open elements. It must still load and be found, so nesting
    // depth alone must not stop the parse.
    const int depth = 200000;
    const QString text = QStringLiteral("<a>").repeated(depth) +
                         QStringLiteral("<dataset id='T'><fields><f id='x'/></fields><tr><td>deep</td></tr></dataset>") +
                         QStringLiteral("</a>").repeated(depth);
    const auto loaded = jx::test::loaded(text);
    EXPECT_EQ(jx::test::rowsOf(loaded.table()), QStringList({"deep"}));
}

TEST(ReaderSafety, ALeadingByteOrderMarkIsNoContent) {
    // The byte order mark is added as one character before the first tag.
    const auto loaded = jx::test::loaded(QChar(QChar::ByteOrderMark) + QStringLiteral("<r><dataset id='T'/></r>"));
    EXPECT_EQ(loaded.sets->Count(), 1);
}

TEST(ReaderSafety, TextsCutAnywhereFailCleanly) {
    jx::test::RecordedBoxes boxes;
    const QString whole = QStringLiteral(
        "<r><dataset id='T' caption='测试'><fields><f id='a' dt='integer'/><field><fieldname>b</fieldname>"
        "<datatype>image</datatype></field></fields><tr><td>1</td><td>4142</td></tr></dataset><errmsg>x</errmsg></r>");
    // Every prefix of the text is tried, from empty to one character short of whole. Cuts fall
    // inside attributes, multi-byte captions, the field element, the record, and the trailing
    // errmsg element. Only the empty prefix may load; every other prefix must fail with the error
    // prefix.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        TQVXMLDataSets sets;
        const QString failure = failureOf(sets, whole.left(cut));
        if (cut == 0) {
            EXPECT_EQ(failure, QStringLiteral("<loaded>"));  // the empty text parses nothing
        } else {
            EXPECT_TRUE(failure.startsWith(QStringLiteral("错误："))) << cut;
        }
        // Even after a failure, the name list and the count must agree, so a partial parse must
        // not leave the two out of step.
        EXPECT_EQ(sets.DataSetNameList().size(), sets.Count());
    }
}

TEST(ReaderSafety, RandomBytesFailCleanly) {
    // A fixed seed repeats the same 300 texts on every run.
    QRandomGenerator random(20240601);
    // Characters are drawn from markup punctuation, a few letters, one CJK character and a
    // newline, so random texts form tags, references, comments and declarations.
    const QString alphabet = QStringLiteral("<>/='\" &;#x!-?[]abdefirstu中\n");
    for (int round = 0; round < 300; ++round) {
        QString text = QStringLiteral("<r>");
        const int length = random.bounded(1, 200);
        for (int i = 0; i < length; ++i) text += alphabet.at(random.bounded(alphabet.size()));
        // About half the texts end with one code unit from 0xD800 to 0xDFFF, since bounded
        // excludes its upper bound.
        if (random.bounded(2)) text += QChar(char16_t(random.bounded(0xD800, 0xE000)));  // lone surrogates too
        TQVXMLDataSets sets;
        const QString failure = failureOf(sets, text);
        // Either outcome is accepted. Anything thrown other than jx::Exception escapes failureOf
        // and fails the test.
        EXPECT_TRUE(failure == QStringLiteral("<loaded>") || failure.startsWith(QStringLiteral("错误："))) << failure.toStdString();
        EXPECT_EQ(sets.DataSetNameList().size(), sets.Count());
    }
}

TEST(ReaderSafety, ABusyReaderRefusesASecondParse) {
    // A handler that parses again with the same reader, as a re-entrant call would.
    struct Reentrant : IVBSAXContentHandler {
        // Set after construction to the reader that calls this handler.
        TSAXXMLReader* reader = nullptr;
        QString inner;
        void startElement(QUtf8StringView, const SAXAttributes&) override {
            try {
                // Runs during the outer parse. Its refusal is caught as std::exception, and the
                // message is kept for the check.
                reader->parse(QStringLiteral("<x/>"));
            } catch (const std::exception& e) {
                inner = QString::fromUtf8(e.what());
            }
        }
        void endElement(QUtf8StringView) override {}
        void characters(QUtf8StringView) override {}
    };
    TSAXXMLReader reader;
    auto handler = std::make_shared<Reentrant>();
    handler->reader = &reader;
    reader.putContentHandler(handler);
    // The one element r starts once, so the inner parse is tried exactly once.
    reader.parse(QStringLiteral("<r/>"));
    EXPECT_EQ(handler->inner, QStringLiteral("the data-set XML reader is already parsing"));
    // A second top-level parse must run without throwing, so the busy state is cleared when the
    // outer parse returns.
    reader.parse(QStringLiteral("<r/>"));  // usable again afterwards
}

} // namespace
