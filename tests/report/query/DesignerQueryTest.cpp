// The server SQL data set in the designer: registered once on the object tool
// bar and with its SQL editor; applying its SQL refreshes the open
// designer's data tree whatever the outcome; writing the SQL compares texts.
#include "tests/support/ModalAnswer.h"
#include "QueryDesignerFixture.h"

#include "report/engine/TfrxMemoView.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/engine/designer/TfrxObjectCollection.h"
#include "report/engine/designer/TfrxPropertyEditor.h"
#include "report/query/TjxSQLProperty.h"

#include <functional>
#include <ostream>

using jx::test::ModalAnswer;
using jx::tools::FailureMode;
using namespace jx::engine;

namespace {

using DesignerQuery = jx::test::QueryDesignerFixture;

TEST_F(DesignerQuery, IsOfferedOnceOnTheObjectToolBarWithPicture49) {
    TJxQuery::Register();
    renewReport();  // every report document registers again; the collection keeps one entry

    int entries = 0;
    for (const TfrxObjectItem& item : TfrxObjectCollection::instance().Items()) {
        if (item.ClassRef != &TJxQuery::staticMetaObject) continue;
        ++entries;
        EXPECT_EQ(item.ButtonImageIndex, 49);
        EXPECT_EQ(item.Flags, 0);
        EXPECT_TRUE(item.ButtonHint.isEmpty());
        EXPECT_TRUE(item.CategoryName.isEmpty());
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(TfrxObjectCollection::instance().Contains(TJxQuery::staticMetaObject));
}

TEST_F(DesignerQuery, ItsSQLPropertyGetsTheSQLEditor) {
    for (const char* name : {"SQL", "sql"}) {
        auto found = TfrxPropertyEditorCollection::instance().Find(*query, QString::fromLatin1(name), form.get());
        ASSERT_NE(found, nullptr) << name;
        auto* sqlEditor = dynamic_cast<TjxSQLProperty*>(found.get());
        ASSERT_NE(sqlEditor, nullptr) << name;
        EXPECT_EQ(sqlEditor->Component(), query);
        EXPECT_EQ(sqlEditor->Designer(), form.get());
        EXPECT_EQ(sqlEditor->GetAttributes(), TfrxPropertyAttributes(paDialog | paReadOnly));
    }
    // Other properties and other classes keep the inspector's own editors.
    EXPECT_EQ(TfrxPropertyEditorCollection::instance().Find(*query, QStringLiteral("UserName"), form.get()), nullptr);
    TfrxMemoView memo;
    EXPECT_EQ(TfrxPropertyEditorCollection::instance().Find(memo, QStringLiteral("SQL"), form.get()), nullptr);
}

TEST_F(DesignerQuery, TheRegisteredEditorRunsTheSQL) {
    auto found = TfrxPropertyEditorCollection::instance().Find(*query, QStringLiteral("SQL"), form.get());
    ASSERT_NE(found, nullptr);
    ModalAnswer<TfrxMemoEditorForm> user([](TfrxMemoEditorForm& dialog) {
        dialog.SetText(QStringLiteral("select name from customers where id = 1"));
        dialog.accept();
    });
    EXPECT_TRUE(found->Edit());
    EXPECT_EQ(sqlSent(), (std::vector<std::string>{"select name from customers where id = 1"}));
    EXPECT_TRUE(treeShows("customers"));
}

struct ApplyCase {
    const char* name;
    std::function<void(jx::tools::ReferenceWebServer&, TJxQuery&)> arrange;
    std::size_t requests;
    std::size_t boxes;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class DesignerQueryApplying : public DesignerQuery, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(DesignerQueryApplying, RefreshesTheOpenDesignersDataTree) {
    bindQuietly("goods");
    GetParam().arrange(*server, *query);
    ASSERT_FALSE(treeShows("goods"));

    query->OnChangeSQL(nullptr);

    EXPECT_EQ(sqlSent().size(), GetParam().requests);
    EXPECT_EQ(boxes.shown().size(), GetParam().boxes);
    EXPECT_TRUE(treeShows("goods"));
    EXPECT_EQ(treeShows("customers"), GetParam().requests == 1 && GetParam().boxes == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DesignerQueryApplying,
    ::testing::Values(
        ApplyCase{"Success", [](jx::tools::ReferenceWebServer&, TJxQuery&) {}, 1, 0},
        ApplyCase{"BlankSQL",
                  [](jx::tools::ReferenceWebServer&, TJxQuery& q) {
                      q.setSQL({QStringLiteral(" "), QStringLiteral("\r\n\t")});
                  },
                  0, 0},
        ApplyCase{"ServerFailure",
                  [](jx::tools::ReferenceWebServer& s, TJxQuery&) {
                      s.setFailure("db.openDatasetfromSQL", FailureMode::Status500);
                  },
                  1, 1},
        ApplyCase{"SQLError",
                  [](jx::tools::ReferenceWebServer&, TJxQuery& q) {
                      q.setSQL({QStringLiteral("select * from no_such_table")});
                  },
                  1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JxQuerySQLText, WritingComparesTheWholeText) {
    TJxQuery query;
    query.setSQL({QStringLiteral("select 1"), QStringLiteral("from t")});

    query.setSQL({QStringLiteral("select 1\r\nfrom t")});  // the same text, cut otherwise: kept as it is
    EXPECT_EQ(query.SQL(), QStringList({"select 1", "from t"}));

    query.setSQL({QStringLiteral("select 1"), QStringLiteral("from t"), QString()});
    EXPECT_EQ(query.SQL(), QStringList({"select 1", "from t", ""}));

    query.setSQL({});
    query.setSQL({QString()});  // one empty line is a text of its own
    EXPECT_EQ(query.SQL(), QStringList({""}));

    query.setSQL({QStringLiteral("SELECT 1"), QStringLiteral("from t")});  // case counts
    EXPECT_EQ(query.SQL(), QStringList({"SELECT 1", "from t"}));
}

TEST(JxQuerySQLText, TextAndLinesConvert) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("a"), {"a"}},
        {QStringLiteral("a\r\nb"), {"a", "b"}},
        {QStringLiteral("a\nb\rc\r\n"), {"a", "b", "c"}},
        {QStringLiteral("a\n\n b\n\n"), {"a", "", " b", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TJxQuery::SQLLines(c.text), c.lines) << c.text.toStdString();
        EXPECT_EQ(TJxQuery::SQLLines(TJxQuery::SQLText(c.lines)), c.lines) << c.text.toStdString();
    }
    EXPECT_EQ(TJxQuery::SQLText({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(TJxQuery::SQLText({}), QString());
}

} // namespace
