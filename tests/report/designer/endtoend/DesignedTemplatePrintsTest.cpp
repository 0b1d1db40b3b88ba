// A template author's whole round: a server SQL data set, a data band bound
// to it and a field dragged onto the band, made in the designer window;
// saved to the server; printed from the server's copy by a fresh document.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/DataTree.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/designer/FieldDrag.h"
#include "report/engine/designer/ObjectInspector.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/query/TJxQuery.h"
#include "tests/report/actions/ReportServerFixture.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/PrintedOutput.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QTest>

namespace jx::test {
namespace {

using jx::engine::TfrxDesignerForm;

void dropField(jx::engine::DesignerWorkspace& workspace, const QString& dataSet, const QString& field,
               const QPointF& pageMm) {
    const auto mime = jx::engine::fieldMimeData(dataSet, field);
    const QPoint at = workspace.CanvasPointOf(pageMm);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&workspace.Canvas(), &enter);
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&workspace.Canvas(), &drop);
}

class DesignedTemplate : public ReportServerFixture {};

TEST_F(DesignedTemplate, IsSavedToTheServerAndPrintsFromIt) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no default CUPS printer (start cupsd with the PDF queue)";
    const QString token = UniqueTitle(QStringLiteral("Designed"));
    report->setDataJSON(text(printRequest()));
    QString dataSetName;
    int memos = 0;

    const ModalAnswer<TfrxDesignerForm> author([&](TfrxDesignerForm& form) {
        // However the steps end, the window closes and the test goes on.
        struct Closer {
            TfrxDesignerForm& form;
            ~Closer() {
                form.SetModified(false);
                form.close();
            }
        } closer{form};
        auto& document = form.Document();
        auto* tools = form.findChild<jx::engine::DesignerObjectToolBar*>();
        ASSERT_NE(tools, nullptr);

        // The data set: a server SQL query whose SQL goes in through its editor.
        ASSERT_NE(tools->ActionFor(TJxQuery::staticMetaObject), nullptr);
        tools->ActionFor(TJxQuery::staticMetaObject)->trigger();
        ASSERT_EQ(document.Selection().size(), 1);
        ASSERT_NE(qobject_cast<TJxQuery*>(document.Selection().front()), nullptr);
        const ModalAnswer<jx::engine::TfrxMemoEditorForm> sqlEditor([](jx::engine::TfrxMemoEditorForm& editor) {
            editor.SetText(QStringLiteral("select code, name from customers order by id"));
            editor.accept();
        });
        EXPECT_TRUE(form.Inspector().EditProperty(QStringLiteral("SQL")));
        ASSERT_GT(report->DataSets().Count(), 0);
        dataSetName = report->DataSets().Items(0)->UserName();
        EXPECT_FALSE(form.DataTreeView().findItems(dataSetName, Qt::MatchExactly).isEmpty());

        // The band on the report page, bound through the inspector.
        const auto pages = document.Pages();
        for (int i = 0; i < pages.size(); ++i)
            if (qobject_cast<TfrxReportPage*>(pages[i])) document.SetCurrentPageIndex(i);
        ASSERT_NE(tools->ActionFor(TfrxMasterData::staticMetaObject), nullptr);
        tools->ActionFor(TfrxMasterData::staticMetaObject)->trigger();
        auto* band = qobject_cast<TfrxMasterData*>(document.Selection().value(0));
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(form.Inspector().SetPropertyText(QStringLiteral("DataSetName"), dataSetName));
        auto* page = qobject_cast<TfrxReportPage*>(document.CurrentPage());
        ASSERT_NE(page, nullptr);

        // The field dragged from the data tree onto the band.
        band = qobject_cast<TfrxMasterData*>(page->FindObject(band->Name()));
        ASSERT_NE(band, nullptr);
        dropField(form.Workspace(), dataSetName, QStringLiteral("code"),
                  QPointF(page->LeftMargin + 20, page->TopMargin + band->Top() + band->Height() / 2));
        memos = int(report->AllObjectsOf<TfrxMemoView>().size());

        // A title band whose memo carries the token the printout is found by.
        tools->ActionFor(TfrxReportTitle::staticMetaObject)->trigger();
        auto* titleBand = qobject_cast<TfrxReportTitle*>(document.Selection().value(0));
        ASSERT_NE(titleBand, nullptr);
        form.Workspace().SetInsertTool(&TfrxMemoView::staticMetaObject);
        const QPoint at = form.Workspace().CanvasPointOf(
            QPointF(page->LeftMargin + 5, page->TopMargin + titleBand->Top() + titleBand->Height() / 2));
        QTest::mouseClick(&form.Workspace().Canvas(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_NE(qobject_cast<TfrxMemoView*>(document.Selection().value(0)), nullptr);
        EXPECT_TRUE(form.Inspector().SetPropertyText(QStringLiteral("Text"), token));
        EXPECT_TRUE(form.Inspector().SetPropertyText(QStringLiteral("Width"), QStringLiteral("120")));
        form.SaveCmd->trigger();
    });
    report->newSchema();

    EXPECT_EQ(memos, 1);
    const auto saved = server->templateText("r1");
    ASSERT_TRUE(saved.has_value());
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("保存成功！"));

    // A fresh document prints the server's copy.
    renewReport();
    report->setDataJSON(text(printRequest()));
    const QDateTime started = QDateTime::currentDateTime();
    report->printSchema();
    const PrintedPdf pdf = WaitForPrintedPdfHolding({token, QStringLiteral("C001"), QStringLiteral("C003"), QStringLiteral("C005")}, started);
    ASSERT_FALSE(pdf.path.isEmpty()) << "no PDF holding " << token.toStdString();
    for (const char* code : {"C001", "C003", "C005"}) EXPECT_TRUE(pdf.text.contains(QLatin1String(code))) << pdf.text.toStdString();
    QFile::remove(pdf.path);
}

} // namespace
} // namespace jx::test
