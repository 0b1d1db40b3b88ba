// A report document belongs to its owner window. When the window goes while
// one of the document's modal windows (the preview, a dialog of it, the
// designer, a box) runs its event loop, the document goes with it; what
// comes after the loop must not touch it, and the action ends with a clear
// message instead of printing or recording anything.
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/engine/dialog/DialogForm.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/output/TfrxPreviewForm.h"
#include "tests/report/actions/OwnerGoneFixture.h"
#include "tests/support/PrintedOutput.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

using jx::test::closedMessage;
using jx::test::WindowGoesDuringBox;

TEST_F(OwnerGoneTest, ClosingThePreviewAfterTheWindowWentEndsTheAction) {
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    load(ordersTemplate(token).text(), token);
    bool gone = false;
    watch<jx::engine::TfrxPreviewForm>([&](jx::engine::TfrxPreviewForm& preview) {
        windowGoes();
        gone = true;
        EXPECT_EQ(preview.PageCount(), 1);
        preview.close();
    });

    const QString failure = runAction(&TJxReport::previewSchema);

    EXPECT_TRUE(gone);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(requestsOf("print.addPrinter").empty());
}

// A command of the preview opens a modal window of its own (the print
// dialog, the page set-up, the designer) and the owner window goes while it
// is up. Accepting it afterwards prints, records and changes nothing; the
// preview says why in a box and keeps its pages until it is closed.
struct NestedWindow {
    const char* name;
    const char* command;  // the preview's action
    bool closesItself;    // the designer closes when its report goes
    bool needsPrinter;
};

class OwnerGoneInPreviewTest : public OwnerGoneTest, public ::testing::WithParamInterface<NestedWindow> {};

TEST_P(OwnerGoneInPreviewTest, AcceptingTheCommandsWindowAfterTheWindowWentChangesNothing) {
    const NestedWindow& nested = GetParam();
    if (nested.needsPrinter && !jx::test::HaveDefaultPrinter()) GTEST_SKIP() << "no default printer";
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    load(ordersTemplate(token).text(), token);
    auto boxes = std::make_shared<WindowGoesDuringBox>(nullptr);
    jx::desktop::PresenterGuard presenter(boxes);
    QWidget* preview = nullptr;
    bool reached = false, closedItself = false;
    int pagesAfter = 0;
    // The command's window: the first modal window above the preview.
    QTimer inside;
    inside.setInterval(5);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!preview || !modal || modal == preview) return;
        inside.stop();
        reached = true;
        const QPointer<QWidget> window(modal);
        windowGoes();
        closedItself = !window || !window->isVisible();
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->accept();
        else if (window) window->close();
        watch<jx::engine::TfrxPreviewForm>([&](jx::engine::TfrxPreviewForm& again) {
            pagesAfter = again.PageCount();
            again.close();
        });
    });
    watch<jx::engine::TfrxPreviewForm>([&](jx::engine::TfrxPreviewForm& form) {
        QAction* command = form.findChild<QAction*>(QString::fromLatin1(nested.command));
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        preview = &form;
        inside.start();
        QTimer::singleShot(0, command, &QAction::trigger);
    });
    const QDateTime started = QDateTime::currentDateTime();

    const QString failure = runAction(&TJxReport::previewSchema);

    EXPECT_TRUE(reached);
    EXPECT_EQ(closedItself, nested.closesItself);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(pagesAfter, 1);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(closedMessage(boxes->shown[0].text)) << boxes->shown[0].text.toStdString();
    EXPECT_TRUE(requestsOf("print.addPrinter").empty());
    if (nested.needsPrinter) EXPECT_EQ(jx::test::RemovePrintedPdfs(token), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, OwnerGoneInPreviewTest,
                         ::testing::Values(NestedWindow{"PrintDialog", "actPrint", false, true},
                                           NestedWindow{"PageSetup", "actPageSetup", false, false},
                                           NestedWindow{"Designer", "actEdit", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window goes while the designer of a design request is up: the designer
// closes without asking to save, and nothing is posted.
TEST_F(OwnerGoneTest, TheDesignerOfARequestClosedAfterTheWindowWentEndsTheAction) {
    load(ordersTemplate(QStringLiteral("单号")).text(), jx::test::UniqueTitle(QStringLiteral("Gone")));
    auto boxes = std::make_shared<WindowGoesDuringBox>(nullptr);
    jx::desktop::PresenterGuard presenter(boxes);
    bool closedItself = false;
    watch<jx::engine::TfrxDesignerForm>([&](jx::engine::TfrxDesignerForm& designer) {
        windowGoes();
        closedItself = !designer.isVisible();
        if (!closedItself) designer.close();
    });

    const QString failure = runAction(&TJxReport::modifySchema);

    EXPECT_TRUE(closedItself);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(requestsOf("print.modifySchema").empty());
}

// A print request shows a box for a failing step and the window goes while
// it is up. The request stops there with the clear message: no later query
// runs and no page of the freed document reaches the printer.
struct FailingStep {
    const char* name;
    bool queryFails;      // else the print record fails
    const char16_t* box;  // how the step's box begins
    std::size_t queriesRun;
};

class OwnerGoneDuringABoxTest : public OwnerGoneTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(OwnerGoneDuringABoxTest, TheRequestStopsWithTheClearMessage) {
    const FailingStep& step = GetParam();
    if (!jx::test::HaveDefaultPrinter()) GTEST_SKIP() << "no default printer";
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    if (step.queryFails) tpl.query(QStringLiteral("Broken"), {QStringLiteral("select [1 +]")});
    load(ordersTemplate(token).text(), token);
    if (!step.queryFails) server->setFailure("print.addPrinter", jx::tools::FailureMode::Status500);
    auto boxes = std::make_shared<WindowGoesDuringBox>([&] { windowGoes(); });
    jx::desktop::PresenterGuard presenter(boxes);

    const QString failure = runAction(&TJxReport::printSchema);

    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(closedMessage(failure)) << failure.toStdString();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(boxes->shown[0].text.startsWith(QString::fromUtf16(step.box))) << boxes->shown[0].text.toStdString();
    EXPECT_EQ(sqlSent().size(), step.queriesRun);
    EXPECT_EQ(jx::test::RemovePrintedPdfs(token), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, OwnerGoneDuringABoxTest,
                         ::testing::Values(FailingStep{"PrintRecord", false, u"定义打印次数时出错！", 1},
                                           FailingStep{"Query", true, u"提示信息：", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window goes while the server still works on a query's SQL: the answer
// is dropped, no box is shown for it, and loading stops with the clear
// message.
TEST_F(OwnerGoneTest, TheWindowGoingWhileAQueryWaitsForTheServerStopsTheRequest) {
    load(ordersTemplate(QStringLiteral("单号")).text(), jx::test::UniqueTitle(QStringLiteral("Gone")));
    bool gone = false;

    const QString failure = runWhileTheServerHolds("", &TJxReport::printSchema, gone);

    EXPECT_TRUE(gone);
    EXPECT_TRUE(closedMessage(failure)) << failure.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(sqlSent().size(), 1u);
}

// The window goes while the template's script waits for the server's print
// count (from the script's main block, and from a memo's expression while
// the bands are laid out). The engine and script unwind through the closed
// document, which goes once the action has ended; nothing is printed or
// recorded and the request says why.
struct WaitingScript {
    const char* name;
    const char16_t* script;
    const char16_t* memo;  // %1: the print's title
};

class OwnerGoneWhileAScriptWaitsTest : public OwnerGoneTest, public ::testing::WithParamInterface<WaitingScript> {};

TEST_P(OwnerGoneWhileAScriptWaitsTest, ThePreparationUnwindsAndTheRequestStops) {
    const WaitingScript& row = GetParam();
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    ordersTemplate(QString::fromUtf16(row.memo).arg(token));
    tpl.report.ScriptText = QString::fromUtf16(row.script);
    load(tpl.text(), token);
    bool gone = false;

    const QString failure = runWhileTheServerHolds("print.getPrintedCount", &TJxReport::printSchema, gone);

    EXPECT_TRUE(gone);
    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(failure.startsWith(QStringLiteral("报表文档已关闭"))) << failure.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(requestsOf("print.addPrinter").empty());
    EXPECT_EQ(jx::test::RemovePrintedPdfs(token), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OwnerGoneWhileAScriptWaitsTest,
    ::testing::Values(WaitingScript{"MainBlock", u"begin\n  SetID('XS1', 'r1', 'g1');\n  GetPrnNo('XS1', 'r1');\nend.",
                                    u"%1 [orders.\"billno\"]"},
                      WaitingScript{"MemoExpression", u"begin\n  SetID('XS1', 'r1', 'g1');\nend.",
                                    u"%1 第[GetPrnNo('XS1', 'r1')]次"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window goes while a dialog page of the template is up. Confirming the
// page afterwards prints and records nothing; the request says why.
TEST_F(OwnerGoneTest, TheWindowGoingWhileADialogPageIsUpStopsTheRequest) {
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    ordersTemplate(token);
    auto* dialogPage = jx::test::placeObject<TfrxDialogPage>(&tpl.report, QStringLiteral("DialogPage1"));
    dialogPage->Caption = QStringLiteral("打印条件");
    dialogPage->Width = 300;
    dialogPage->Height = 150;
    auto* ok = jx::test::placeObject<TfrxButtonControl>(dialogPage, QStringLiteral("BtnOk"));
    ok->SetCaption(QStringLiteral("确定"));
    ok->ModalResult = 1;
    load(tpl.text(), token);
    bool gone = false;
    watch<jx::engine::DialogForm>([&](jx::engine::DialogForm& form) {
        windowGoes();
        gone = true;
        form.accept();
    });

    const QString failure = runAction(&TJxReport::printSchema);

    EXPECT_TRUE(gone);
    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(closedMessage(failure)) << failure.toStdString();
    EXPECT_TRUE(requestsOf("print.addPrinter").empty());
    EXPECT_EQ(jx::test::RemovePrintedPdfs(token), 0);
}
