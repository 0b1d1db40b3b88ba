// Importing ".rpt" template files into the designer's report and exporting
// the report to them.
#include "report/TemplateText.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/designer/DesignerTexts.h"
#include "tests/report/designer/form/DesignerFormFixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>

using jx::desktop::Answer;
using jx::desktop::FileDialogMode;
using jx::desktop::Icon;

namespace jx::test {
namespace {

const QString kFilter = QStringLiteral("报表文件 (*.rpt)|*.rpt|");

class DesignerImportExport : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        loadRequest(smallTemplate().text());
    }

    // A template file with one report page holding memo `memoName`.
    QString templateFile(const QString& fileName, const QString& memoName) {
        TemplateBuilder other;
        auto* title = placeObject<TfrxReportTitle>(other.page(), QStringLiteral("ReportTitle1"));
        other.memo(title, memoName, QString(), QString(), QStringLiteral("导入的"));
        const QString path = dir.filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(other.bytes());
        return path;
    }

    QString writeFile(const QString& fileName, const QByteArray& content) {
        const QString path = dir.filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Only the empty report's pages are left.
    void expectEmptyReport() const {
        QStringList names;
        for (TfrxComponent* c : report->AllObjects()) names << c->Name();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Data"), QStringLiteral("Page1")}));
    }
};

TEST_F(DesignerImportExport, ImportAsksForARptFileInOpenDirAndCancellingChangesNothing) {
    designer->OpenDir = dir.path();
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("// 改动"));
    const QByteArray before = templateOf(*report);

    form->N5->trigger();  // no file picked

    const auto asked = dialogs.shown();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, FileDialogMode::Open);
    EXPECT_EQ(asked[0].filter, kFilter);
    EXPECT_EQ(asked[0].directory, dir.path());
    EXPECT_EQ(templateOf(*report), before);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DesignerImportExport, ImportOverAModifiedTemplateAnsweredCancelSavesAndLoadsNothing) {
    const QString file = templateFile(QStringLiteral("other.rpt"), QStringLiteral("Imported"));
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("// 改动"));
    const QByteArray before = templateOf(*report);
    dialogs.pick(file);
    boxes.recorder->answerWith(Answer::Cancel);

    form->N5Click();

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("是否保存当前打印方案？"));
    EXPECT_EQ(dialogs.shown().size(), 1u);  // no save dialog either
    EXPECT_EQ(templateOf(*report), before);
    EXPECT_EQ(report->FindObject(QStringLiteral("Imported")), nullptr);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(form->RecentFiles().isEmpty());
}

TEST_F(DesignerImportExport, AFileThatCannotBeLoadedLeavesAnEmptyReportAfterAnError) {
    const struct {
        const char* name;
        QString file;
        bool engineMessage;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.rpt")), false},
        {"damaged", writeFile(QStringLiteral("damaged.rpt"), "<TfrxReport><Page1"), true},
        {"not a template", writeFile(QStringLiteral("alien.rpt"), "<html><body>TNoSuchThing</body></html>"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadRequest(tpl.text());
        auto form = openDesigner();
        const std::size_t before = boxes.shown().size();
        dialogs.pick(c.file);

        form->N5Click();

        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().icon, Icon::Error);
        if (c.engineMessage) {
            EXPECT_FALSE(shown.back().text.isEmpty());
            EXPECT_NE(shown.back().text, QStringLiteral("无法加载文件"));
        } else {
            EXPECT_EQ(shown.back().text, QStringLiteral("无法加载文件"));
        }
        expectEmptyReport();
        EXPECT_FALSE(form->Modified());
        EXPECT_TRUE(report->FileName.isEmpty());
        EXPECT_TRUE(form->RecentFiles().isEmpty());
        EXPECT_FALSE(form->SepMI11->isVisible());
    }
}

TEST_F(DesignerImportExport, AnImportedTemplateIsSavedToTheServerUnderTheCurrentTemplateId) {
    const QString file = templateFile(QStringLiteral("imported.rpt"), QStringLiteral("Imported"));
    auto form = openDesigner();
    dialogs.pick(file);

    form->N5Click();

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_NE(report->FindObject(QStringLiteral("Imported")), nullptr);
    EXPECT_EQ(report->FindObject(QStringLiteral("Title")), nullptr);
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(report->FileName, file);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nerova打印 - 销售单"));
    // The file is a recent file, in front of SepMI4, with SepMI11 shown.
    EXPECT_EQ(form->RecentFiles(), QStringList{QFileInfo(file).absoluteFilePath()});
    EXPECT_TRUE(form->SepMI11->isVisible());
    const QList<QAction*> items = form->FileMenu->actions();
    const qsizetype sep4 = items.indexOf(form->SepMI4);
    ASSERT_GT(sep4, 0);
    EXPECT_EQ(items[sep4 - 1]->text(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(items[sep4 - 2], form->SepMI11);

    form->SaveCmd->trigger();

    const auto posted = requestsOf("print.modifySchema");
    ASSERT_EQ(posted.size(), 1u);
    const Json body = Json::parse(posted[0].body);
    EXPECT_EQ(body["rptid"], "r1");
    EXPECT_EQ(body["rptname"], "销售单");
    EXPECT_EQ(TemplateText::decode(QByteArray::fromStdString(body["entity"].get<std::string>())), templateOf(*report));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存成功！"));
    EXPECT_FALSE(form->Modified());
}

TEST_F(DesignerImportExport, YesBeforeAnImportSavesTheChangesToTheImportedFileNotTheServer) {
    const QString first = templateFile(QStringLiteral("first.rpt"), QStringLiteral("First"));
    const QString second = templateFile(QStringLiteral("second.rpt"), QStringLiteral("Second"));
    auto form = openDesigner();
    dialogs.pick(first);
    form->N5Click();
    typeScript(*form, QStringLiteral("// 第一份的改动"));

    dialogs.pick(second);
    boxes.recorder->answerWith(Answer::Yes);
    form->N5Click();

    EXPECT_NE(report->FindObject(QStringLiteral("Second")), nullptr);
    EXPECT_TRUE(server->requests().empty());
    QFile saved(first);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("// 第一份的改动")));
    EXPECT_EQ(form->RecentFiles(),
              (QStringList{QFileInfo(second).absoluteFilePath(), QFileInfo(first).absoluteFilePath()}));

    // A recent file item loads that file again.
    const QList<QAction*> items = form->FileMenu->actions();
    items[items.indexOf(form->SepMI4) - 1]->trigger();
    EXPECT_NE(report->FindObject(QStringLiteral("First")), nullptr);
}

TEST_F(DesignerImportExport, ExportWritesRptFilesNamedAsTheUserTyped) {
    report->SetName(QStringLiteral("SalesReport"));
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("// 导出"));
    QDir(dir.path()).mkpath(QStringLiteral("v1.2"));
    const struct {
        QString typed;
        QString written;
    } cases[] = {
        {dir.filePath(QStringLiteral("sales.xml")), dir.filePath(QStringLiteral("sales.rpt"))},
        {dir.filePath(QStringLiteral("sales2")), dir.filePath(QStringLiteral("sales2.rpt"))},
        {dir.filePath(QStringLiteral("sales3.rpt")), dir.filePath(QStringLiteral("sales3.rpt"))},
        {dir.filePath(QStringLiteral("v1.2/plain")), dir.filePath(QStringLiteral("v1.2/plain.rpt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::size_t before = dialogs.shown().size();
        dialogs.pick(c.typed);
        form->N6Click();

        const auto asked = dialogs.shown();
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back().mode, FileDialogMode::Save);
        EXPECT_EQ(asked.back().filter, kFilter);
        EXPECT_EQ(asked.back().fileName, QStringLiteral("SalesReport"));
        EXPECT_EQ(asked.back().filterIndex, 1);
        EXPECT_FALSE(QFileInfo::exists(c.typed) && c.typed != c.written);

        // The written file is the engine's template and loads back.
        QObject owner;
        TfrxReport loaded(&owner);
        loaded.LoadFromFile(c.written);
        EXPECT_NE(loaded.FindObject(QStringLiteral("Title")), nullptr);
        EXPECT_TRUE(loaded.ScriptText.contains(QStringLiteral("// 导出")));
    }
    // Exporting is no save: state, caption and server stay.
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(report->FileName.isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nerova打印 - 销售单"));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DesignerImportExport, ExportCancelledWritesNothingAndAWriteErrorIsShown) {
    auto form = openDesigner();
    dialogs.cancel();
    form->N6Click();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.rpt")}, QDir::Files).size(), 0);
    EXPECT_TRUE(boxes.shown().empty());

    dialogs.pick(dir.filePath(QStringLiteral("no/such/folder/x.xml")));
    form->N6Click();
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Error);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("x.rpt")));
    EXPECT_TRUE(form->isVisible());
}

} // namespace
} // namespace jx::test
