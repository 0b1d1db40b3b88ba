// The script during preparation: the main block, object events, the engine
// as the script sees it, system variables, aggregates and failures.
#include "tests/report/prepare/PrepareFixture.h"

#include "report/engine/script/ScriptEngine.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

struct Numbers {
    ReportBuilder b;
    TfrxDBDataset* d = nullptr;
    TfrxDataBand* master = nullptr;

    explicit Numbers(int count) {
        std::vector<Row> rows;
        for (int i = 1; i <= count; ++i) rows.push_back({QStringLiteral("r%1").arg(i), i});
        d = b.Data(QStringLiteral("d"), {QStringLiteral("name"), QStringLiteral("n")}, rows);
    }
};

} // namespace

TEST(ScriptEvents, MainBlockAndObjectEventsRunWhileTheReportIsPrepared) {
    Numbers s(3);
    ReportBuilder& b = s.b;
    b.Page->OnBeforePrint = QStringLiteral("PageStart");
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 10);
    b.Memo(title, QStringLiteral("Greeting"), QStringLiteral("[Greeting]"));
    s.master = b.Master(QStringLiteral("MasterData1"), s.d, 8);
    s.master->OnBeforePrint = QStringLiteral("RowStart");
    TfrxMemoView* name = b.FieldMemo(s.master, QStringLiteral("Name"), s.d, QStringLiteral("name"));
    name->OnAfterData = QStringLiteral("NameData");
    b.Memo(s.master, QStringLiteral("Odd"), QStringLiteral("奇"), 50, 10);
    b.Report.ScriptText = QStringLiteral(
        "var Greeting: String; pages: Integer;\n"
        "procedure PageStart(Sender: TfrxComponent);\n"
        "begin\n  pages := pages + 1;\nend;\n"
        "procedure RowStart(Sender: TfrxComponent);\n"
        "begin\n  Odd.Visible := <d.\"n\"> mod 2 = 1;\nend;\n"
        "procedure NameData(Sender: TfrxComponent);\n"
        "begin\n  Name.Text := Name.Text + '!';\nend;\n"
        "begin\n  Greeting := '你好';\nend.");

    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Greeting")), QStringList{QStringLiteral("你好")});
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Name")),
              (QStringList{QStringLiteral("r1!"), QStringLiteral("r2!"), QStringLiteral("r3!")}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Odd")).size(), 2); // rows 1 and 3
    EXPECT_EQ(b.Report.Script().globalValue(QStringLiteral("pages")).toInt(), 1);
    EXPECT_TRUE(name->Text().isEmpty()); // the data step's text is not kept
}

TEST(ScriptEvents, TotalPagesComesFromTheFirstPassOfADoublePassReport) {
    for (bool doublePass : {true, false}) {
        SCOPED_TRACE(doublePass);
        Numbers s(40);
        s.b.Report.EngineOptions.DoublePass = doublePass;
        s.b.Master(QStringLiteral("MasterData1"), s.d, 10);
        auto* footer = s.b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
        s.b.Memo(footer, QStringLiteral("PageOf"), QStringLiteral("第[Page#]页 共[TotalPages#]页"), 0, 80);
        ASSERT_TRUE(s.b.Prepare());
        ASSERT_EQ(s.b.PageCount(), 2);
        const QString total = doublePass ? QStringLiteral("2") : QStringLiteral("0");
        EXPECT_EQ(s.b.AllTextsOf(QStringLiteral("PageOf")),
                  (QStringList{QStringLiteral("第1页 共%1页").arg(total), QStringLiteral("第2页 共%1页").arg(total)}));
    }
}

TEST(ScriptEvents, AggregatesFollowTheirBandsAndResetWithTheirFooters) {
    Numbers s(30);
    ReportBuilder& b = s.b;
    s.master = b.Master(QStringLiteral("MasterData1"), s.d, 10);
    auto* summary = b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 10);
    b.Memo(summary, QStringLiteral("Stats"),
           QStringLiteral("[SUM(<d.\"n\">, MasterData1)] [AVG(<d.\"n\">)] [MIN(<d.\"n\">)] [MAX(<d.\"n\">)] [COUNT(MasterData1)]"),
           0, 150);
    auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    b.Memo(footer, QStringLiteral("PageSum"), QStringLiteral("本页 [SUM(<d.\"n\">)]"));

    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);
    // 26 rows on page 1 (10 ... 260), 4 on page 2.
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("PageSum")),
              (QStringList{QStringLiteral("本页 351"), QStringLiteral("本页 114")}));
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("Stats")), QStringList{QStringLiteral("465 15.5 1 30 30")});
}

TEST(ScriptEvents, FailuresNameTheObjectAndStopThePreparation) {
    struct Case {
        const char* what;
        QString text;
        QString script;
        const char* object;
    };
    const Case cases[] = {
        {"expression", QStringLiteral("[1 div 0]"), QString(), "Broken"},
        {"unknown aggregate band", QStringLiteral("[SUM(1, NoSuchBand)]"), QString(), "Broken"},
        {"event", QStringLiteral("x"), QStringLiteral("var x: Integer;\nprocedure Boom(Sender: TfrxComponent);\nbegin\n  x := 1 div x;\nend;\nbegin\nend."), "MasterData1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Numbers s(2);
        s.master = s.b.Master(QStringLiteral("MasterData1"), s.d, 10);
        s.b.Memo(s.master, QStringLiteral("Broken"), c.text);
        if (!c.script.isEmpty()) {
            s.b.Report.ScriptText = c.script;
            s.master->OnBeforePrint = QStringLiteral("Boom");
        }
        try {
            s.b.Report.PrepareReport();
            ADD_FAILURE() << "no failure";
        } catch (const jx::Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.object))) << e.message().toStdString();
        }
    }
}

TEST(ScriptEvents, TheScriptReadsTheEngine) {
    Numbers s(1);
    s.b.Page->TopMargin = 20;
    s.master = s.b.Master(QStringLiteral("MasterData1"), s.d, 10);
    s.b.Memo(s.master, QStringLiteral("Room"), QStringLiteral("[Engine.FreeSpace]|[Engine.CurY]|[Engine.FinalPass]"), 0, 100);
    ASSERT_TRUE(s.b.Prepare());
    EXPECT_EQ(s.b.AllTextsOf(QStringLiteral("Room")), QStringList{QStringLiteral("267|20|True")});
}

TEST(ScriptEvents, TheScriptReadsAndMovesTheEnginesPlaceAcrossThePage) {
    Numbers s(2);
    s.b.Page->TopMargin = 20;
    s.b.Page->LeftMargin = 15;
    s.master = s.b.Master(QStringLiteral("MasterData1"), s.d, 10);
    s.master->OnBeforePrint = QStringLiteral("RowStart");
    s.b.Memo(s.master, QStringLiteral("Place"), QStringLiteral("[Engine.CurX]|[Engine.CurColumn]|[Engine.PageWidth]|[Engine.PageHeight]"), 0, 100);
    // The second row goes 40 mm further right.
    s.b.Report.ScriptText = QStringLiteral(
        "procedure RowStart(Sender: TfrxComponent);\n"
        "begin\n  if <d.\"n\"> = 2 then Engine.CurX := Engine.CurX + 40;\nend;\n"
        "begin end.");
    ASSERT_TRUE(s.b.Prepare());
    EXPECT_EQ(s.b.AllTextsOf(QStringLiteral("Place")),
              (QStringList{QStringLiteral("15|1|185|267"), QStringLiteral("55|1|185|267")}));
    const std::vector<QRectF> places = s.b.RectsOf(0, QStringLiteral("Place"));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_NEAR(places[1].left() - places[0].left(), 40, 1e-6);
}
