// The object tree of a report: ownership and order, unique names, what may
// hold what, the class registry, and the global designer component.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/registry/ClassRegistry.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>

// A data set class of another library, registered by class name.
class TestSqlDataSet : public TfrxDataSet {
    Q_OBJECT
    Q_PROPERTY(QStringList SQL MEMBER SQL)
public:
    using TfrxDataSet::TfrxDataSet;
    QStringList SQL;
};

namespace jx::test {
namespace {

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        report.NewReport();
        page = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
        band = new TfrxMasterData(page);
        band->SetName(QStringLiteral("MasterData1"));
    }
    TfrxMemoView* memo(const QString& name) {
        auto* m = new TfrxMemoView(band);
        m->SetName(name);
        return m;
    }

    TfrxReport report{nullptr};
    TfrxReportPage* page = nullptr;
    TfrxMasterData* band = nullptr;
};

TEST_F(ObjectModel, ObjectsKnowTheirReportPageAndParent) {
    TfrxMemoView* m = memo(QStringLiteral("Memo1"));
    EXPECT_EQ(m->Report(), &report);
    EXPECT_EQ(m->Page(), page);
    EXPECT_EQ(m->Parent(), band);
    EXPECT_EQ(report.Report(), &report);
    EXPECT_EQ(report.PagesCount(), 2);
    EXPECT_EQ(report.DataPage(), report.FindObject(QStringLiteral("data")));
    TfrxMemoView loose;
    EXPECT_EQ(loose.Report(), nullptr);
}

TEST_F(ObjectModel, NamesAreUniqueWithinTheReportIgnoringAsciiCase) {
    TfrxMemoView* m = memo(QStringLiteral("Memo1"));
    TfrxMemoView* other = memo(QStringLiteral("Memo2"));
    EXPECT_THROW(other->SetName(QStringLiteral("MEMO1")), jx::Exception);
    EXPECT_THROW(other->SetName(QStringLiteral("page1")), jx::Exception);
    EXPECT_EQ(other->Name(), QStringLiteral("Memo2"));
    EXPECT_NO_THROW(m->SetName(QStringLiteral("memo1")));  // its own name in another case
    EXPECT_THROW(other->SetName(QStringLiteral("Memo 3")), jx::Exception);
    EXPECT_NO_THROW(other->SetName(QStringLiteral("金额")));

    // Outside a report names are free.
    TfrxMemoView a, b;
    a.SetName(QStringLiteral("Same"));
    EXPECT_NO_THROW(b.SetName(QStringLiteral("Same")));
}

TEST_F(ObjectModel, UniqueNamesCountUpFromTheClassName) {
    memo(QStringLiteral("Memo1"));
    auto* next = new TfrxMemoView(band);
    next->CreateUniqueName();
    EXPECT_EQ(next->Name(), QStringLiteral("Memo2"));
    auto* detail = new TfrxDetailData(page);
    detail->CreateUniqueName();
    EXPECT_EQ(detail->Name(), QStringLiteral("DetailData1"));
    auto* second = new TfrxMasterData(page);
    second->CreateUniqueName();
    EXPECT_EQ(second->Name(), QStringLiteral("MasterData2"));
}

TEST_F(ObjectModel, ParentsTakeOnlyWhatTheyCanHold) {
    TfrxMemoView* m = memo(QStringLiteral("Memo1"));
    EXPECT_THROW(m->SetParent(page), jx::Exception);
    EXPECT_THROW(m->SetParent(&report), jx::Exception);
    EXPECT_THROW(band->SetParent(report.DataPage()), jx::Exception);
    EXPECT_THROW(band->SetParent(band), jx::Exception);
    EXPECT_EQ(m->Parent(), band);

    auto data = std::make_unique<TfrxUserDataSet>();
    EXPECT_NO_THROW(data->SetParent(report.DataPage()));
    EXPECT_EQ(data.release()->Parent(), report.DataPage());
}

TEST_F(ObjectModel, SiblingsKeepTheirOrderAndCanBeReordered) {
    TfrxMemoView* a = memo(QStringLiteral("A"));
    TfrxMemoView* b = memo(QStringLiteral("B"));
    TfrxMemoView* c = memo(QStringLiteral("C"));
    EXPECT_EQ(treeOf(*band), QStringLiteral("TfrxMemoView:A TfrxMemoView:B TfrxMemoView:C"));
    c->SetParent(band, 0);
    EXPECT_EQ(treeOf(*band), QStringLiteral("TfrxMemoView:C TfrxMemoView:A TfrxMemoView:B"));
    EXPECT_EQ(a->Index(), 1);
    b->SetParent(nullptr);
    std::unique_ptr<TfrxMemoView> detached(b);
    EXPECT_EQ(treeOf(*band), QStringLiteral("TfrxMemoView:C TfrxMemoView:A"));
    EXPECT_EQ(b->Report(), nullptr);

    QPointer<TfrxMemoView> watched = a;
    delete band;
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(report.FindObject(QStringLiteral("A")), nullptr);
}

TEST_F(ObjectModel, AllObjectsListsParentsBeforeTheirChildren) {
    memo(QStringLiteral("Memo1"));
    QStringList names;
    for (const TfrxComponent* c : report.AllObjects()) names << c->Name();
    EXPECT_EQ(names, (QStringList{"Data", "Page1", "MasterData1", "Memo1"}));
    EXPECT_EQ(report.AllObjectsOf<TfrxView>().size(), 1);
}

TEST(ClassRegistry, ClassesOfOtherLibrariesJoinByName) {
    auto& registry = engine::ClassRegistry::instance();
    EXPECT_FALSE(registry.contains(QStringLiteral("TestSqlDataSet")));
    registry.registerClass<TestSqlDataSet>();
    struct Unregister {
        ~Unregister() { engine::ClassRegistry::instance().unregisterClass(QStringLiteral("TestSqlDataSet")); }
    } unregister;

    TfrxReport report(nullptr);
    report.NewReport();
    auto query = registry.create(QStringLiteral("TestSqlDataSet"));
    auto* sql = qobject_cast<TestSqlDataSet*>(query.get());
    ASSERT_NE(sql, nullptr);
    sql->SQL = QStringList{QStringLiteral("select * from 病人"), QStringLiteral("where id = '[id]'")};
    sql->setUserName(QStringLiteral("病人"));
    sql->SetParent(report.DataPage());
    query.release()->SetName(QStringLiteral("Q1"));

    const QByteArray bytes = saved(report);
    EXPECT_TRUE(bytes.contains("<TestSqlDataSet Name=\"Q1\" UserName=\"病人\" SQL.Text=\"select * from 病人&#13;&#10;where id = '[id]'\"/>"))
        << bytes.toStdString();
    TfrxReport loaded(nullptr);
    loadBytes(loaded, bytes);
    auto* back = qobject_cast<TestSqlDataSet*>(loaded.FindObject(QStringLiteral("Q1")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SQL, sql->SQL);
    EXPECT_EQ(saved(loaded), bytes);

    // Without the library the object is kept as it stands, not made.
    registry.unregisterClass(QStringLiteral("TestSqlDataSet"));
    loadBytes(loaded, bytes);
    EXPECT_EQ(loaded.FindObject(QStringLiteral("Q1")), nullptr);
    EXPECT_EQ(saved(loaded), bytes);
    EXPECT_THROW(registry.create(QStringLiteral("TestSqlDataSet")), jx::Exception);
}

TEST(ClassRegistry, NamedConstantsOfTheReportClasses) {
    struct Case {
        const char* name;
        int value;
    };
    for (const Case& c : {Case{"fkNumeric", frx::fkNumeric}, Case{"HARIGHT", frx::haRight},
                          Case{"abcByFreeSpace", frx::abcByFreeSpace}, Case{"pbNavigator", frx::pbNavigator}}) {
        int value = -1;
        EXPECT_TRUE(engine::findEnumConstant(QString::fromLatin1(c.name), value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    int value = 0;
    EXPECT_FALSE(engine::findEnumConstant(QStringLiteral("fkNothing"), value));
}

TEST(GlobalDesigner, TheNewestDesignerIsGlobalUntilOneIsDestroyed) {
    ASSERT_EQ(TfrxDesigner::global(), nullptr);
    {
        TfrxDesigner first;
        EXPECT_EQ(TfrxDesigner::global(), &first);
        first.rptName = QStringLiteral("门诊发票");
        {
            TfrxDesigner second;
            EXPECT_EQ(TfrxDesigner::global(), &second);
            EXPECT_TRUE(second.rptName.isEmpty());
        }
        EXPECT_EQ(TfrxDesigner::global(), nullptr);
    }
    EXPECT_EQ(TfrxDesigner::global(), nullptr);
}

} // namespace
} // namespace jx::test

#include "ObjectModelTest.moc"
