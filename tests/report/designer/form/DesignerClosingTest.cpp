// Closing the designer window: the save question, the save through the
// designer component's save event on Yes (to the reference web server), and
// the window staying open when that save fails.
#include "report/JxReport.h"
#include "report/TemplateText.h"
#include "report/engine/TfrxDesigner.h"
#include "tests/report/designer/form/DesignerFormFixture.h"

using jx::desktop::Answer;
using jx::desktop::Buttons;
using jx::desktop::Icon;
using jx::tools::FailureMode;

namespace jx::test {
namespace {

class DesignerClosing : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        loadRequest(smallTemplate().text());
    }

    static void expectSaveQuestion(const desktop::MessageBoxRequest& box) {
        EXPECT_EQ(box.text, QStringLiteral("是否保存当前打印方案？"));
        EXPECT_EQ(box.caption, QStringLiteral("确认"));
        EXPECT_EQ(box.icon, Icon::Question);
        EXPECT_EQ(box.buttons, Buttons::YesNoCancel);
    }
};

TEST_F(DesignerClosing, TheAnswerDecidesSaveWindowAndModified) {
    const struct {
        const char* name;
        Answer answer;
        bool serverFails;
        bool closes;
        bool modifiedAfter;
        std::size_t posts;
        QStringList followingBoxes;
    } cases[] = {
        {"yes, saved", Answer::Yes, false, true, true, 1, {QStringLiteral("保存成功！")}},
        {"yes, server refuses", Answer::Yes, true, false, true, 1, {QStringLiteral("提示信息：模板已被锁定")}},
        {"no", Answer::No, false, true, false, 0, {}},
        {"cancel", Answer::Cancel, false, false, true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        server->clearFailures();
        if (c.serverFails) server->setFailure("print.modifySchema", FailureMode::ErrMsg, "模板已被锁定");
        auto form = openDesigner();
        typeScript(*form, QStringLiteral("// %1").arg(QString::fromUtf8(c.name)));
        ASSERT_TRUE(form->Modified());
        const std::size_t before = boxes.shown().size();
        boxes.recorder->answerWith(c.answer);

        EXPECT_EQ(form->close(), c.closes);

        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(report->Modified, c.modifiedAfter);
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), before + 1 + std::size_t(c.followingBoxes.size()));
        expectSaveQuestion(shown[before]);
        for (qsizetype i = 0; i < c.followingBoxes.size(); ++i)
            EXPECT_EQ(shown[before + 1 + std::size_t(i)].text, c.followingBoxes[i]);
        const auto posted = requestsOf("print.modifySchema");
        ASSERT_EQ(posted.size(), c.posts);
        if (c.posts) {
            // The posted template carries the script as typed.
            const Json body = Json::parse(posted[0].body);
            EXPECT_EQ(body["rptid"], "r1");
            const QByteArray sent = TemplateText::decode(QByteArray::fromStdString(body["entity"].get<std::string>()));
            EXPECT_TRUE(QString::fromUtf8(sent).contains(QStringLiteral("// %1").arg(QString::fromUtf8(c.name))));
        }
    }
}

TEST_F(DesignerClosing, AWindowThatStayedOpenAsksAgainOnTheNextClose) {
    server->setFailure("print.modifySchema", FailureMode::ErrMsg, "模板已被锁定");
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("// 改动"));
    boxes.recorder->answerWith(Answer::Yes);
    ASSERT_FALSE(form->close());

    server->clearFailures();
    boxes.recorder->answerWith(Answer::Yes);
    EXPECT_TRUE(form->close());
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 4u);
    expectSaveQuestion(shown[0]);
    EXPECT_EQ(shown[1].caption, QStringLiteral("系统运行提示"));
    expectSaveQuestion(shown[2]);
    EXPECT_EQ(shown[3].text, QStringLiteral("保存成功！"));
    EXPECT_EQ(requestsOf("print.modifySchema").size(), 2u);
}

TEST_F(DesignerClosing, NoQuestionWhenNothingAsksForIt) {
    const struct {
        const char* name;
        bool modify;
        bool closeQuery;
        TfrxDesignerRestrictions restrictions;
    } cases[] = {
        {"unmodified", false, true, {}},
        {"CloseQuery off", true, false, {}},
        {"saving not allowed", true, true, drDontSaveReport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        designer->CloseQuery = c.closeQuery;
        designer->Restrictions = c.restrictions;
        auto form = openDesigner();
        if (c.modify) typeScript(*form, QStringLiteral("// x"));
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(DesignerClosing, WithoutASaveEventYesSavesToAFile) {
    designer->OnSaveReport = nullptr;
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("// 本地"));
    const QString file = dir.filePath(QStringLiteral("local"));
    boxes.recorder->answerWith(Answer::Yes);
    dialogs.pick(file);
    EXPECT_TRUE(form->close());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].mode, desktop::FileDialogMode::Save);
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".fr3")));
    EXPECT_TRUE(server->requests().empty());

    // Cancelling that dialog keeps the window open.
    auto again = openDesigner();
    typeScript(*again, QStringLiteral("// 再改"));
    boxes.recorder->answerWith(Answer::Yes);
    report->FileName.clear();
    dialogs.cancel();
    EXPECT_FALSE(again->close());
    EXPECT_TRUE(again->isVisible());
}

} // namespace
} // namespace jx::test
