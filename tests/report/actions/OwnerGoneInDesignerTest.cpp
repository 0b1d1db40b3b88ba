// The designer of a design request runs windows of its own (the page
// settings, the property editors, its preview, boxes and file dialogs) and
// the owner window goes while one is up. The designer closes; what the user
// answers there afterwards changes, saves, loads and asks the server nothing,
// and a box says why.
#include "report/engine/TfrxDesigner.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/ObjectInspector.h"
#include "report/engine/designer/PageSettingsDialog.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/engine/dialog/DialogForm.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/output/TfrxPreviewForm.h"
#include "report/engine/TfrxPictureView.h"
#include "tests/report/actions/OwnerGoneFixture.h"
#include "tests/support/PrintedOutput.h"
#include "tests/support/RecordingFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QPushButton>

using jx::engine::TfrxDesignerForm;
using jx::test::closedMessage;
using jx::test::WindowGoesDuringBox;

namespace {

// A file dialog during which the window goes; the user then picks the file.
class WindowGoesDuringFileDialog : public jx::desktop::FileDialogPresenter {
public:
    WindowGoesDuringFileDialog(std::function<void()> goes, QString pick)
        : FGoes(std::move(goes)), FPick(std::move(pick)) {}
    jx::desktop::FileDialogResult show(const jx::desktop::FileDialogRequest&, QWidget*) override {
        ++shown;
        if (FGoes) std::exchange(FGoes, nullptr)();
        return {true, FPick, 1};
    }
    int shown = 0;

private:
    std::function<void()> FGoes;
    QString FPick;
};

void accept(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window)) dialog->accept();
    else window.close();
}

// Edits the property of the object in the designer's inspector.
void editProperty(TfrxDesignerForm& form, const QString& object, const char* property) {
    form.Document().SelectOne(form.Report().FindObject(object));
    form.Inspector().EditProperty(QString::fromLatin1(property));
}

int closedBoxes(const std::vector<jx::desktop::MessageBoxRequest>& shown) {
    int count = 0;
    for (const auto& box : shown) count += closedMessage(box.text) ? 1 : 0;
    return count;
}

} // namespace

class OwnerGoneInDesignerTest : public OwnerGoneTest {
protected:
    void SetUp() override {
        OwnerGoneTest::SetUp();
        ordersTemplate(QStringLiteral("单号"));
        auto* picture = jx::test::placeObject<TfrxPictureView>(tpl.page()->FindObject(QStringLiteral("MasterData1")),
                                                               QStringLiteral("Picture1"));
        picture->SetBounds(0, 0, 20, 8);
        load(tpl.text(), jx::test::UniqueTitle(QStringLiteral("Gone")));
    }

    // Runs the design request; once its designer is up, `inside` runs in the
    // designer's event loop. Answers the request's failure (empty when none).
    // A designer still open after a generous limit is closed here
    // (hadToCloseIt).
    QString designWith(std::function<void(TfrxDesignerForm&)> inside) {
        watch<TfrxDesignerForm>([this, inside](TfrxDesignerForm& form) {
            designerForm = &form;
            server->clearRequests();
            QTimer::singleShot(0, &form, [&form, inside] { inside(form); });
            QTimer::singleShot(30000, &form, [this, &form] {
                if (!form.isVisible()) return;
                hadToCloseIt = true;
                form.SetModified(false);
                form.close();
            });
        });
        return runAction(&TJxReport::modifySchema);
    }

    // The window goes as soon as a modal window opens above the designer;
    // then `answer` answers that window as the user would.
    void whenAWindowOpensAbove(std::function<void(QWidget&)> answer) {
        auto timer = std::make_shared<QTimer>();
        timer->setInterval(5);
        QObject::connect(timer.get(), &QTimer::timeout, [this, answer, t = timer.get()] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!designerForm || !modal || modal == designerForm) return;
            t->stop();
            const QPointer<QWidget> window(modal);
            windowGoes();
            wentWhileUp = true;
            designerClosedItself = !designerForm || !designerForm->isVisible();
            if (window) answer(*window);
        });
        timer->start();
        watches.push_back(timer);
    }

    QPointer<TfrxDesignerForm> designerForm;
    bool wentWhileUp = false;
    bool designerClosedItself = false;
    bool hadToCloseIt = false;
};

// The window goes while a dialog of the designer is up and the user confirms
// it afterwards: nothing is changed, and the server is not asked again.
struct DesignerDialog {
    const char* name;
    std::function<void(TfrxDesignerForm&)> open;
    std::function<void(QWidget&)> answer;
};

class OwnerGoneInADesignerDialogTest : public OwnerGoneInDesignerTest,
                                       public ::testing::WithParamInterface<DesignerDialog> {};

TEST_P(OwnerGoneInADesignerDialogTest, ConfirmingItAfterTheWindowWentChangesNothing) {
    const DesignerDialog& row = GetParam();
    whenAWindowOpensAbove(row.answer);

    const QString failure = designWith(row.open);

    EXPECT_TRUE(wentWhileUp);
    EXPECT_TRUE(designerClosedItself);
    EXPECT_FALSE(hadToCloseIt);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(document.isNull());
    EXPECT_EQ(closedBoxes(boxes.shown()), 1);
    EXPECT_TRUE(sqlSent().empty());
    EXPECT_TRUE(requestsOf("print.modifySchema").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, OwnerGoneInADesignerDialogTest,
    ::testing::Values(
        DesignerDialog{"PageSettings",
                       [](TfrxDesignerForm& form) { form.PageSettingsCmd->trigger(); },
                       [](QWidget& window) { accept(window); }},
        DesignerDialog{"MemoText",
                       [](TfrxDesignerForm& form) {
                           editProperty(form, QStringLiteral("Memo1"), "Text");
                       },
                       [](QWidget& window) {
                           if (auto* editor = qobject_cast<jx::engine::TfrxMemoEditorForm*>(&window))
                               editor->SetText(QStringLiteral("改过"));
                           accept(window);
                       }},
        DesignerDialog{"Colour",
                       [](TfrxDesignerForm& form) {
                           editProperty(form, QStringLiteral("Memo1"), "Color");
                       },
                       [](QWidget& window) {
                           if (auto* dialog = qobject_cast<QColorDialog*>(&window)) dialog->setCurrentColor(Qt::red);
                           accept(window);
                       }},
        DesignerDialog{"Font",
                       [](TfrxDesignerForm& form) {
                           editProperty(form, QStringLiteral("Memo1"), "Font");
                       },
                       [](QWidget& window) { accept(window); }},
        DesignerDialog{"QuerySQL",
                       [](TfrxDesignerForm& form) {
                           editProperty(form, QStringLiteral("JxQuery1"), "SQL");
                       },
                       [](QWidget& window) {
                           if (auto* editor = qobject_cast<jx::engine::TfrxMemoEditorForm*>(&window))
                               editor->SetText(QStringLiteral("select billno from orders where id = 2"));
                           accept(window);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// The window goes while the designer's preview is up: closing the preview
// ends the request quietly.
TEST_F(OwnerGoneInDesignerTest, ClosingTheDesignersPreviewAfterTheWindowWentEndsTheRequest) {
    bool wasPreview = false;
    whenAWindowOpensAbove([&](QWidget& window) {
        wasPreview = qobject_cast<jx::engine::TfrxPreviewForm*>(&window) != nullptr;
        window.close();
    });

    const QString failure = designWith([](TfrxDesignerForm& form) { form.PreviewCmd->trigger(); });

    EXPECT_TRUE(wentWhileUp);
    EXPECT_TRUE(wasPreview);
    EXPECT_TRUE(designerClosedItself);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(requestsOf("print.modifySchema").empty());
}

// The window goes while a box of the designer is up. The designer closes
// and nothing more is saved; a save the user asked for there says why it
// did not happen.
struct DesignerBox {
    const char* name;
    std::function<void(TfrxDesignerForm&)> open;
    jx::desktop::Answer answer;
    const char16_t* box;  // how the box begins
    std::size_t saves;    // posted to the server in all
    int closedBoxes;
    bool picksAFile = false;  // the open dialog picks a template
};

class OwnerGoneInADesignerBoxTest : public OwnerGoneInDesignerTest,
                                    public ::testing::WithParamInterface<DesignerBox> {};

TEST_P(OwnerGoneInADesignerBoxTest, TheDesignerClosesAndSavesNothingMore) {
    const DesignerBox& row = GetParam();
    auto presenter = std::make_shared<WindowGoesDuringBox>(
        [this] {
            windowGoes();
            wentWhileUp = true;
        },
        row.answer);
    jx::desktop::PresenterGuard boxesHere(presenter);
    jx::test::RecordedFileDialogs files;  // a save to a file is cancelled
    const QString picked = dir.filePath(QStringLiteral("other.fr3"));
    if (row.picksAFile) {
        tpl.report.SaveToFile(picked);
        files.pick(picked);
    }

    const QString failure = designWith(row.open);

    EXPECT_TRUE(wentWhileUp);
    EXPECT_FALSE(hadToCloseIt);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(document.isNull());
    ASSERT_FALSE(presenter->shown.empty());
    EXPECT_TRUE(presenter->shown[0].text.startsWith(QString::fromUtf16(row.box)))
        << presenter->shown[0].text.toStdString();
    EXPECT_EQ(closedBoxes(presenter->shown), row.closedBoxes);
    EXPECT_EQ(requestsOf("print.modifySchema").size(), row.saves);
    EXPECT_EQ(files.shown().size(), row.picksAFile ? 1u : 0u);
    EXPECT_TRUE(sqlSent().empty());
}

namespace {

void closeChanged(TfrxDesignerForm& form) {
    form.SetModified(true);
    form.close();
}

void newOverChanged(TfrxDesignerForm& form) {
    form.SetModified(true);
    form.NewReportCmd->trigger();
}

void openOverChanged(TfrxDesignerForm& form) {
    form.SetModified(true);
    form.OpenCmd->trigger();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Boxes, OwnerGoneInADesignerBoxTest,
    ::testing::Values(DesignerBox{"SaveQuestionYes", closeChanged, jx::desktop::Answer::Yes, u"是否保存", 0, 1},
                      DesignerBox{"SaveQuestionNo", closeChanged, jx::desktop::Answer::No, u"是否保存", 0, 0},
                      DesignerBox{"NewQuestionYes", newOverChanged, jx::desktop::Answer::Yes, u"是否保存", 0, 1},
                      DesignerBox{"NewQuestionNo", newOverChanged, jx::desktop::Answer::No, u"是否保存", 0, 1},
                      DesignerBox{"OpenQuestionNo", openOverChanged, jx::desktop::Answer::No, u"是否保存", 0, 1,
                                  true},
                      DesignerBox{"Saved", [](TfrxDesignerForm& form) { form.SaveCmd->trigger(); },
                                  jx::desktop::Answer::Ok, u"保存成功", 1, 0},
                      DesignerBox{"InspectorRefusal",
                                  [](TfrxDesignerForm& form) {
                                      form.Document().SelectOne(form.Report().FindObject(QStringLiteral("Memo1")));
                                      form.Inspector().SetPropertyText(QStringLiteral("Width"), QStringLiteral("宽"));
                                  },
                                  jx::desktop::Answer::Ok, u"", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The window goes while a file dialog of the designer is up and the user
// picks a file afterwards: nothing is loaded or written.
struct DesignerFileDialog {
    const char* name;
    std::function<void(TfrxDesignerForm&)> open;
    bool writes;  // the picked file would be written
};

class OwnerGoneInADesignerFileDialogTest : public OwnerGoneInDesignerTest,
                                           public ::testing::WithParamInterface<DesignerFileDialog> {};

TEST_P(OwnerGoneInADesignerFileDialogTest, PickingAFileAfterTheWindowWentTakesNothing) {
    const DesignerFileDialog& row = GetParam();
    const QString picked = dir.filePath(row.writes ? QStringLiteral("exported.rpt") : QStringLiteral("picked"));
    if (!row.writes) {
        // A template and a picture in one: either dialog may take it.
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(&file, "PNG");
    }
    const QByteArray before = [&] {
        QFile file(picked);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto files = std::make_shared<WindowGoesDuringFileDialog>(
        [this] {
            windowGoes();
            wentWhileUp = true;
        },
        picked);
    jx::desktop::FileDialogGuard dialogsHere(files);

    const QString failure = designWith(row.open);

    EXPECT_TRUE(wentWhileUp);
    EXPECT_EQ(files->shown, 1);
    EXPECT_FALSE(hadToCloseIt);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(document.isNull());
    EXPECT_EQ(closedBoxes(boxes.shown()), 1);
    QFile after(picked);
    EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
    EXPECT_TRUE(requestsOf("print.modifySchema").empty());
}

INSTANTIATE_TEST_SUITE_P(
    FileDialogs, OwnerGoneInADesignerFileDialogTest,
    ::testing::Values(DesignerFileDialog{"Open", [](TfrxDesignerForm& form) { form.OpenCmd->trigger(); }, false},
                      DesignerFileDialog{"Export", [](TfrxDesignerForm& form) { form.N6Click(); }, true},
                      DesignerFileDialog{"SaveToFile",
                                         [](TfrxDesignerForm& form) {
                                             // Without a save event the template goes to a file.
                                             TfrxDesigner::global()->OnSaveReport = nullptr;
                                             form.SaveCmd->trigger();
                                         },
                                         true},
                      DesignerFileDialog{"Picture",
                                         [](TfrxDesignerForm& form) {
                                             editProperty(form, QStringLiteral("Picture1"),
                                                                                   "Picture");
                                         },
                                         false}),
    [](const auto& info) { return std::string(info.param.name); });

// The designer's preview prepares the report first, and the window goes
// while a dialog page of the template is up: confirming it afterwards shows
// no preview of the closed report.
TEST_F(OwnerGoneInDesignerTest, ConfirmingADialogPageOfThePreviewAfterTheWindowWentShowsNoPreview) {
    auto* dialogPage = jx::test::placeObject<TfrxDialogPage>(&tpl.report, QStringLiteral("DialogPage1"));
    dialogPage->Width = 300;
    dialogPage->Height = 150;
    auto* ok = jx::test::placeObject<TfrxButtonControl>(dialogPage, QStringLiteral("BtnOk"));
    ok->SetCaption(QStringLiteral("确定"));
    ok->ModalResult = 1;
    load(tpl.text(), jx::test::UniqueTitle(QStringLiteral("Gone")));
    bool wasDialogPage = false, previewShown = false;
    whenAWindowOpensAbove([&](QWidget& window) {
        wasDialogPage = qobject_cast<jx::engine::DialogForm*>(&window) != nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("确定")) button->click();
    });
    watch<jx::engine::TfrxPreviewForm>([&](jx::engine::TfrxPreviewForm& preview) {
        previewShown = true;
        preview.close();
    });

    const QString failure = designWith([](TfrxDesignerForm& form) { form.PreviewCmd->trigger(); });

    EXPECT_TRUE(wentWhileUp);
    EXPECT_TRUE(wasDialogPage);
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(hadToCloseIt);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(document.isNull());
    EXPECT_EQ(closedBoxes(boxes.shown()), 1);
}

// The user closes the changed designer and asks to save; the window goes
// while the server takes the save. The designer still closes, and the box
// says why the template was not saved.
TEST_F(OwnerGoneInDesignerTest, TheWindowGoingWhileTheServerTakesTheSaveOnClosingClosesTheDesigner) {
    const jx::test::ServerHoldsUntilTheWindowGoes hold(*server, "print.modifySchema", [this] { windowGoes(); });
    boxes.recorder->answerWith(jx::desktop::Answer::Yes);

    const QString failure = designWith([](TfrxDesignerForm& form) {
        form.SetModified(true);
        form.close();
    });

    EXPECT_TRUE(hold.windowWent());
    EXPECT_FALSE(hadToCloseIt);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(document.isNull());
    EXPECT_EQ(closedBoxes(boxes.shown()), 1);
}
