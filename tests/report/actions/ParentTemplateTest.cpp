// Inherited templates of report documents: the parents come from the web
// server the template came from, by the same template request.
#include "platform/core/Exception.h"
#include "report/TemplateText.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "tests/report/actions/ReportServerFixture.h"
#include "tests/support/PrintedOutput.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>

using jx::test::Json;

namespace {

// A page header from the top parent, a title from the middle one; each
// level renames what the one above it wrote.
const QByteArray kCorp =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<TfrxReport Version=\"6.9.3\">\n"
    "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" LeftMargin=\"10\" TopMargin=\"10\">\n"
    "    <TfrxPageHeader Name=\"PageHeader1\" Height=\"37.7953\" Top=\"18.89765\" Width=\"718.1107\">\n"
    "      <TfrxMemoView Name=\"CompanyMemo\" Width=\"377.953\" Height=\"18.89765\" Text=\"总公司\"/>\n"
    "      <TfrxMemoView Name=\"AddressMemo\" Top=\"18.89765\" Width=\"377.953\" Height=\"18.89765\" Text=\"北京\"/>\n"
    "    </TfrxPageHeader>\n"
    "  </TfrxReportPage>\n"
    "</TfrxReport>\n";

QByteArray inheritedTemplate(const QByteArray& parent, const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<inherited ParentReport=\"" + parent + "\">\n" + inside +
           "</inherited>\n";
}

const QByteArray kBaseInside =
    "  <inherited Name=\"Page1\">\n"
    "    <inherited Name=\"PageHeader1\"><inherited Name=\"CompanyMemo\" Text=\"分公司\"/></inherited>\n"
    "    <TfrxReportTitle Name=\"ReportTitle1\" Height=\"30.23624\" Top=\"75.5906\" Width=\"718.1107\">\n"
    "      <TfrxMemoView Name=\"TitleMemo\" Width=\"377.953\" Height=\"18.89765\" Text=\"送货单\"/>\n"
    "    </TfrxReportTitle>\n"
    "  </inherited>\n";

const QByteArray kChildInside =
    "  <inherited Name=\"Page1\">\n"
    "    <inherited Name=\"ReportTitle1\"><inherited Name=\"TitleMemo\" Text=\"退货单\"/></inherited>\n"
    "  </inherited>\n";

std::string packed(const QByteArray& bytes) { return jx::TemplateText::encode(bytes).toStdString(); }

QStringList preparedTexts(TfrxReport& report) {
    QStringList texts;
    const jx::engine::TfrxPreviewPages& pages = report.PreviewPages();
    for (int p = 0; p < pages.Count(); ++p)
        for (const jx::engine::PreparedObject& o : pages.Page(p).Objects) texts << o.Name + QLatin1Char('=') + o.Text;
    return texts;
}

} // namespace

class ParentTemplateTest : public jx::test::ReportServerFixture {
protected:
    void storeChain() {
        server->putTemplate("corp", packed(kCorp));
        server->putTemplate("base", packed(inheritedTemplate("corp.fr3", kBaseInside)));
    }

    void loadChild(const QByteArray& parentName, const QByteArray& inside = kChildInside) {
        Json request = printRequest(jx::TemplateText::encode(inheritedTemplate(parentName, inside)));
        request["serviceParameters"]["parameters"] = Json::parse(R"([{"dept":"01"}])");
        report->setSchemaStr(QByteArray());
        report->setDataJSON(text(request));
        server->clearRequests();
    }

    std::vector<std::string> fetchedIds() const {
        std::vector<std::string> ids;
        for (const auto& r : requestsOf("print.getSchema")) {
            EXPECT_EQ(r.target, server->contextPath() + "/formservice?service=print.getSchema&dept=01");
            ids.push_back(Json::parse(r.body).at("rptid").get<std::string>());
        }
        return ids;
    }

    QString loadFailure() {
        try {
            report->loadProject();
        } catch (const jx::Exception& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(ParentTemplateTest, NestedParentsComeFromTheServerAndEachLevelChangesTheOneAbove) {
    storeChain();
    // A Windows machine wrote the path of its own file there.
    loadChild("..\\Reports\\base.fr3");

    report->loadProject();

    EXPECT_EQ(fetchedIds(), (std::vector<std::string>{"base", "corp"}));
    ASSERT_TRUE(report->PrepareReport());
    const QStringList texts = preparedTexts(*report);
    EXPECT_TRUE(texts.contains(QStringLiteral("CompanyMemo=分公司"))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("AddressMemo=北京"))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("TitleMemo=退货单"))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ParentTemplateTest, ParentsAreFetchedOncePerLoad) {
    storeChain();
    loadChild("base.fr3");
    report->loadProject();
    ASSERT_EQ(fetchedIds().size(), 2u);

    // The designer loads its own copies of the template again: no request.
    QByteArray saved;
    {
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        report->SaveToStream(out);
    }
    QBuffer in(&saved);
    in.open(QIODevice::ReadOnly);
    report->LoadFromStream(in);
    EXPECT_EQ(fetchedIds().size(), 2u);
    EXPECT_EQ(qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("CompanyMemo")))->Text(),
              QStringLiteral("分公司"));

    // A new load asks again: the server's parent may have changed meanwhile.
    server->putTemplate("corp", packed(QByteArray(kCorp).replace("北京", "上海")));
    server->clearRequests();
    report->loadProject();
    EXPECT_EQ(fetchedIds(), (std::vector<std::string>{"base", "corp"}));
    EXPECT_EQ(qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("AddressMemo")))->Text(),
              QStringLiteral("上海"));
}

struct FailingCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> stored; // id -> template text
    QByteArray parentName;
    std::vector<const char*> messageParts;
};

void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.what; }

class ParentTemplateFailure : public ParentTemplateTest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(ParentTemplateFailure, IsAClearFailureNamingTheParent) {
    for (const auto& [id, text] : GetParam().stored) server->putTemplate(id, text);
    loadChild(GetParam().parentName);

    const QString message = loadFailure();

    for (const char* part : GetParam().messageParts)
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << message.toStdString();
    EXPECT_LE(fetchedIds().size(), 2u); // each parent asked for once
    EXPECT_EQ(qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("TitleMemo"))), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParentTemplateFailure,
    ::testing::Values(
        FailingCase{"missing", {}, "missing.fr3", {"missing.fr3", "没有编号为 missing 的模板"}},
        FailingCase{"missing grandparent",
                    {{"base", packed(inheritedTemplate("gone.fr3", kBaseInside))}},
                    "base.fr3",
                    {"gone.fr3"}},
        FailingCase{"cycle",
                    {{"a", packed(inheritedTemplate("b.fr3", ""))}, {"b", packed(inheritedTemplate("a.fr3", ""))}},
                    "a.fr3",
                    {"成环", "a.fr3 → b.fr3 → a.fr3"}},
        FailingCase{"its own parent", {{"self", packed(inheritedTemplate("self", ""))}}, "self", {"成环", "self"}},
        FailingCase{"not a template text", {{"base", "UEFDS0VE"}}, "base.fr3", {"无法取得父模板 base.fr3：data error"}},
        FailingCase{"not a template", {{"base", packed("<html/>")}}, "base.fr3", {"base.fr3", "html"}},
        FailingCase{"no parent named", {}, "  ", {"ParentReport"}}));

TEST_F(ParentTemplateTest, AServerThatCannotBeReachedIsAFailureNamingTheParent) {
    Json request = printRequest(jx::TemplateText::encode(inheritedTemplate("base.fr3", kChildInside)));
    request["serviceParameters"]["host"] = refusedHost().toStdString();
    report->setDataJSON(text(request));

    const QString message = loadFailure();

    EXPECT_TRUE(message.startsWith(QStringLiteral("无法取得父模板 base.fr3："))) << message.toStdString();
}

TEST_F(ParentTemplateTest, AParentNameCannotChangeWhereTheRequestGoes) {
    const std::string hostile = "x?service=db.openDatasetfromSQL&a=\"}{\"rptid\":\"corp";
    server->putTemplate(hostile, packed(kCorp));
    loadChild(QByteArray("..\\..\\") + QByteArray::fromStdString(hostile).replace("\"", "&quot;").replace("&a", "&amp;a"));

    report->loadProject();

    // fetchedIds checks each target: the same service and page parameters.
    EXPECT_EQ(fetchedIds(), std::vector<std::string>{hostile});
    EXPECT_EQ(requestsOf("db.openDatasetfromSQL").size(), 0u);
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(ParentTemplateTest, AFileTemplatesParentComesFromItsFolderNotTheServer) {
    storeChain();
    QFile corp(dir.filePath(QStringLiteral("corp.fr3")));
    ASSERT_TRUE(corp.open(QIODevice::WriteOnly));
    corp.write(QByteArray(kCorp).replace("总公司", "本地公司"));
    corp.close();
    QFile child(dir.filePath(QStringLiteral("child.fr3")));
    ASSERT_TRUE(child.open(QIODevice::WriteOnly));
    child.write(inheritedTemplate("corp.fr3", ""));
    child.close();
    loadChild("base.fr3");
    report->loadProject();
    server->clearRequests();

    report->loadProject(child.fileName());

    EXPECT_TRUE(requestsOf("print.getSchema").empty());
    EXPECT_EQ(qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("CompanyMemo")))->Text(),
              QStringLiteral("本地公司"));
}

TEST_F(ParentTemplateTest, APrintCarriesWhatTheParentsHold) {
    if (!jx::test::HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    storeChain();
    const QString title = jx::test::UniqueTitle(QStringLiteral("Inherited"));
    Json request = printRequest(jx::TemplateText::encode(inheritedTemplate("base.fr3", kChildInside)));
    request["rptname"] = title.toStdString();
    report->setDataJSON(text(request));
    const QDateTime started = QDateTime::currentDateTime();

    report->printSchema();

    const QString pdf = jx::test::WaitForPrintedPdf(title, started);
    ASSERT_FALSE(pdf.isEmpty()) << "no print job titled " << title.toStdString();
    const QString printed = jx::test::PdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("分公司"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("北京"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("退货单"))) << printed.toStdString();
    EXPECT_EQ(jx::test::RemovePrintedPdfs(title), 1);
}
