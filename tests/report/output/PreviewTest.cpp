// The preview window, driven offscreen: it opens as the preview options say,
// finds and pages through the report, prints through the report (firing the
// print event each time) and closes.
#include "tests/support/ModalAnswer.h"
#include "tests/support/PrintedOutput.h"
#include "tests/report/prepare/PrepareFixture.h"
#include "tests/support/RecordingPresenter.h"

#include "report/engine/output/PreviewPagesView.h"
#include "report/engine/output/TfrxPreviewForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

using jx::engine::TfrxPreviewForm;
using jx::test::ReportBuilder;

namespace {

struct Previewed {
    jx::test::RecordedBoxes boxes;
    ReportBuilder b;
    int printEvents = 0;
    QString title = jx::test::UniqueTitle(QStringLiteral("JxPreview"));

    Previewed() {
        QStringList names;
        for (int i = 1; i <= 30; ++i) names << QStringLiteral("药品%1").arg(i);
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("name")}, jx::test::RowsOf(names));
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"));
        b.Report.SetName(title);
        b.Report.PrintOptions.ShowDialog = false;
        b.Report.OnPrintReport = [this](TfrxReport*) { ++printEvents; };
    }

    // Runs `inside` once the modal window of `run` is up, then closes it.
    void whileOpen(const std::function<void()>& run, const std::function<void(QWidget*)>& inside) {
        const jx::test::ModalAnswer<> watch([&](QWidget& modal) {
            inside(&modal);
            modal.close();
        });
        run();
    }
};

QStringList commandsOf(TfrxPreviewForm& form) {
    QStringList names;
    for (QAction* a : form.findChild<QToolBar*>(QStringLiteral("toolbar"))->actions())
        if (a->objectName().startsWith(QLatin1String("act"))) names << a->objectName();
    return names;
}

} // namespace

TEST(Preview, OpensAsTheServiceConfiguresItAndEveryPrintFiresTheEvent) {
    Previewed p;
    ASSERT_TRUE(p.b.Prepare());
    TfrxPreviewOptions& options = p.b.Report.PreviewOptions;
    options.Modal = true;
    options.Maximized = true;
    options.AllowEdit = false;
    options.Zoom = 1.0;
    options.Buttons = frx::pbPrint | frx::pbZoom | frx::pbFind | frx::pbOutline | frx::pbPageSetup | frx::pbTools |
                      frx::pbNavigator;
    bool seen = false;
    p.whileOpen([&] { p.b.Report.ShowPreparedReport(); },
                [&](QWidget* modal) {
                    auto* form = qobject_cast<TfrxPreviewForm*>(modal);
                    ASSERT_NE(form, nullptr);
                    seen = true;
                    EXPECT_TRUE(form->isModal());
                    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
                    EXPECT_DOUBLE_EQ(form->Zoom(), 1.0);
                    EXPECT_EQ(commandsOf(*form),
                              (QStringList{QStringLiteral("actPrint"), QStringLiteral("actZoomOut"),
                                           QStringLiteral("actZoomIn"), QStringLiteral("actFind"),
                                           QStringLiteral("actOutline"), QStringLiteral("actPageSetup"),
                                           QStringLiteral("actTools"), QStringLiteral("actFirst"),
                                           QStringLiteral("actPrior"), QStringLiteral("actNext"),
                                           QStringLiteral("actLast"), QStringLiteral("actClose")}));
                    EXPECT_FALSE(form->findChild<QTreeWidget*>(QStringLiteral("outline"))->isVisible());
                    EXPECT_EQ(form->PageCount(), 2);
                    // The finder moves to the page that holds the text.
                    EXPECT_TRUE(form->Find(QStringLiteral("药品29"))); // 27 rows on page 1
                    EXPECT_EQ(form->Pages().CurrentPage(), 1);
                    EXPECT_FALSE(form->Find(QStringLiteral("没有的")));
                    form->findChild<QAction*>(QStringLiteral("actZoomIn"))->trigger();
                    EXPECT_DOUBLE_EQ(form->Zoom(), 1.5);
                    // Print twice from the window: two print events.
                    QAction* print = form->findChild<QAction*>(QStringLiteral("actPrint"));
                    if (jx::test::HaveDefaultPrinter()) {
                        ASSERT_NE(print, nullptr);
                        EXPECT_TRUE(print->isEnabled());
                        print->trigger();
                        print->trigger();
                        EXPECT_EQ(p.printEvents, 2);
                        for (const auto& box : p.boxes.shown()) ADD_FAILURE() << box.text.toStdString();
                    }
                });
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(jx::test::RemovePrintedPdfs(p.title), p.printEvents);  // a file per job
}

TEST(Preview, WithoutCopiedOptionsTheEngineDefaultsApply) {
    Previewed p;
    ASSERT_TRUE(p.b.Prepare());
    p.b.Report.PreviewOptions.OutlineVisible = true;
    p.whileOpen([&] { p.b.Report.ShowPreparedReport(); },
                [&](QWidget* modal) {
                    auto* form = qobject_cast<TfrxPreviewForm*>(modal);
                    ASSERT_NE(form, nullptr);
                    const QStringList commands = commandsOf(*form);
                    for (const char* name : {"actPrint", "actLoad", "actSave", "actExport", "actExportQuick", "actZoomIn",
                                             "actFind", "actOutline", "actPageSetup", "actTools", "actEdit", "actFirst",
                                             "actClose"})
                        EXPECT_TRUE(commands.contains(QLatin1String(name))) << name;
                    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("actEdit"))->isEnabled());  // AllowEdit
                    EXPECT_TRUE(form->findChild<QTreeWidget*>(QStringLiteral("outline"))->isVisible());
                    EXPECT_EQ(form->findChild<QTreeWidget*>(QStringLiteral("outline"))->topLevelItemCount(), 2);
                });
}

TEST(Preview, ThePrintDialogComesFirstAndACancelPrintsNothing) {
    if (!jx::test::HaveDefaultPrinter()) GTEST_SKIP() << "no default CUPS printer";
    Previewed p;
    ASSERT_TRUE(p.b.Prepare());
    p.b.Report.PrintOptions.ShowDialog = true;
    p.b.Report.PreviewOptions.Maximized = false;
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        p.whileOpen([&] { p.b.Report.ShowPreparedReport(); },
                    [&](QWidget* modal) {
                        auto* form = qobject_cast<TfrxPreviewForm*>(modal);
                        ASSERT_NE(form, nullptr);
                        // The print dialog opens over the preview; answer it.
                        QTimer answer;
                        answer.setInterval(20);
                        bool dialogSeen = false;
                        QObject::connect(&answer, &QTimer::timeout, [&] {
                            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                            if (!dialog) return;
                            answer.stop();
                            dialogSeen = true;
                            if (accept) dialog->accept();
                            else dialog->reject();
                        });
                        answer.start();
                        EXPECT_EQ(form->PrintReport(), accept);
                        EXPECT_TRUE(dialogSeen);
                    });
        EXPECT_EQ(p.printEvents, accept ? 1 : 0);
    }
    EXPECT_EQ(jx::test::RemovePrintedPdfs(p.title), 1);
}

TEST(Preview, AModelessPreviewReturnsAtOnceAndFreesItselfWhenClosed) {
    Previewed p;
    ASSERT_TRUE(p.b.Prepare());
    p.b.Report.PreviewOptions.Modal = false;
    p.b.Report.PreviewOptions.Maximized = false;
    p.b.Report.ShowPreparedReport();
    TfrxPreviewForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrxPreviewForm*>(w); f && f->isVisible()) form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isModal());
    QPointer<TfrxPreviewForm> watched(form);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}
