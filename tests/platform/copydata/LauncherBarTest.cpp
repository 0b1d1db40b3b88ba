// The launcher bar program as the other party, in its own process.
#include "CopyDataTestSupport.h"
#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace jx::copydata;
using namespace std::chrono_literals;
using jx::test::BarProcess;
using jx::test::spinUntil;

namespace {

const QString kBarClass = QStringLiteral("TVIVOzeZivi");
const QString kBarTitle = QStringLiteral("VIVOzeZivi");
const QString kShellClass = QStringLiteral("TMainForm1");
const QString kShellTitle = QStringLiteral("Nerova企业信息管理");

// This test plays the browser shell window of one logon session.
class LauncherBar : public ::testing::Test {
protected:
    void SetUp() override {
        shell = registry.registerWindow(kShellClass, kShellTitle);
        shell->setHandler([this](const CopyDataMessage& m) {
            got.push_back(m);
            return qint64(33);
        });
    }

    std::unique_ptr<BarProcess> startBar(QStringList arguments = {}) {
        auto bar = std::make_unique<BarProcess>(runtime.path(), arguments);
        EXPECT_TRUE(bar->waitForLine("bar: ready")) << bar->all().toStdString();
        return bar;
    }

    WindowHandle findBar() const { return registry.FindWindow(kBarClass, kBarTitle); }

    QTemporaryDir runtime;
    WindowRegistry registry{runtime.path()};
    std::unique_ptr<CopyDataWindow> shell;
    std::vector<CopyDataMessage> got;
};

} // namespace

TEST_F(LauncherBar, FoundByClassAndTitleOrClassAndAnswersSynchronously) {
    auto bar = startBar({"--result", "7"});
    const WindowHandle byTitle = findBar();
    ASSERT_FALSE(byTitle.isNull());
    EXPECT_EQ(byTitle.processId(), bar->processId());
    EXPECT_EQ(registry.FindWindow(kBarClass), byTitle);
    EXPECT_TRUE(registry.FindWindow(kBarClass, QStringLiteral("别的标题")).isNull());

    EXPECT_EQ(registry.SendCopyData(byTitle, 0, QStringLiteral("80,0,1200,900")), 7);
    // Printed by the bar's handler before it answered.
    EXPECT_TRUE(bar->hasLine("bar: received 0 14 80,0,1200,900") || bar->waitForLine("bar: received 0 14 80,0,1200,900"))
        << bar->all().toStdString();
    EXPECT_EQ(registry.SendCopyData(byTitle, 0, QStringLiteral("最大化")), 7);
    EXPECT_TRUE(bar->waitForLine("bar: received 0 4 最大化")) << bar->all().toStdString();
}

TEST_F(LauncherBar, BarMessagesReachTheWindowWithTheirCharacterCount) {
    auto bar = startBar();
    const QStringList texts{QStringLiteral("最大化"), QStringLiteral("还原"), QStringLiteral("最前"),
                            QStringLiteral("关闭"), QStringLiteral("0,0,80,600"),
                            QStringLiteral("http://127.0.0.1/门诊?id=中文")};
    for (const QString& text : texts) bar->command(text);
    ASSERT_TRUE(spinUntil([&] { return got.size() == std::size_t(texts.size()); })) << bar->all().toStdString();
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(got[i].text, texts[i]);
        EXPECT_EQ(got[i].cbData, quint32(texts[i].size() + 1));
        EXPECT_EQ(got[i].dwData, 0u);
    }
    ASSERT_TRUE(bar->waitForLine(QStringLiteral("bar: sent 33 http://127.0.0.1/门诊?id=中文")))
        << bar->all().toStdString();
}

TEST_F(LauncherBar, AnswersPositionWithItsRectangleWithinTheCall) {
    auto bar = startBar({"--rect", "0,0,80,600"});
    EXPECT_EQ(registry.SendCopyData(findBar(), 0, QStringLiteral("位置")), 1);
    // The rectangle came in while the call was still waiting.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, QStringLiteral("0,0,80,600"));
    EXPECT_EQ(got[0].cbData, 11u);
    ASSERT_TRUE(bar->waitForLine("bar: sent 33 0,0,80,600")) << bar->all().toStdString();
}

TEST_F(LauncherBar, ABarThatDoesNotAnswerPositionOnlyReturns) {
    auto bar = startBar({"--no-answer"});
    EXPECT_EQ(registry.SendCopyData(findBar(), 0, QStringLiteral("位置")), 1);
    EXPECT_TRUE(got.empty());
}

TEST_F(LauncherBar, SendsBothWaysAtOnceDoNotLockUp) {
    auto bar = startBar();
    bar->command(QStringLiteral("同时"));
    // Without serving: the bar now waits in its send to this window.
    ASSERT_TRUE(bar->waitForLine("bar: sending 同时", false)) << bar->all().toStdString();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(registry.SendCopyData(findBar(), 0, QStringLiteral("最前")), 1);
    ASSERT_TRUE(spinUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got[0].text, QStringLiteral("同时"));
    // Whichever answer came first, the other message was served by a program
    // still waiting in its own send.
    EXPECT_TRUE(bar->waitForLine("bar: received 0 3 最前")) << bar->all().toStdString();
    EXPECT_TRUE(bar->waitForLine("bar: sent 33 同时")) << bar->all().toStdString();
}

TEST_F(LauncherBar, AKilledBarIsNotFoundAndItsSocketIsCleared) {
    auto bar = startBar();
    const WindowHandle found = findBar();
    ASSERT_FALSE(found.isNull());
    bar->killHard();
    EXPECT_TRUE(QFileInfo::exists(found.socketPath()));  // left behind
    EXPECT_TRUE(findBar().isNull());
    EXPECT_TRUE(registry.FindWindow(kBarClass).isNull());
    EXPECT_FALSE(QFileInfo::exists(found.socketPath()));
    EXPECT_THROW(registry.SendCopyData(found, 0, QStringLiteral("最前")), jx::Exception);
}

TEST_F(LauncherBar, AHungBarFailsTheSendAfterTheTimeout) {
    auto bar = startBar({"--hang-ms", "1500"});
    registry.setReplyTimeout(300ms);
    try {
        registry.SendCopyData(findBar(), 0, QStringLiteral("最前"));
        FAIL() << "answered";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains("no answer within 300 ms")) << e.message().toStdString();
    }
}

TEST_F(LauncherBar, ABarWithoutTheWindowToSendToSaysSo) {
    auto bar = startBar({"--target-class", "TNoSuchForm"});
    bar->command(QStringLiteral("最前"));
    EXPECT_TRUE(bar->waitForLine("bar: not-found 最前")) << bar->all().toStdString();
    bar->command(QStringLiteral(":find"));
    EXPECT_TRUE(bar->waitForLine("bar: not-found")) << bar->all().toStdString();
    EXPECT_TRUE(got.empty());
}

TEST_F(LauncherBar, StartsTheProgramWithItsRectangleAndURL) {
    // The program is another bar posing as the browser shell window: it asks
    // for the bar's rectangle at once and prints what it is given.
    shell.reset();
    auto bar = startBar({"--rect", "0,0,80,600", "--url", "http://127.0.0.1:8080/门户", "--start", JX_LAUNCHERBAR,
                         "--start-arg=--tag=shell", "--start-arg=--class=" + kShellClass,
                         "--start-arg=--title=" + kShellTitle, "--start-arg=--target-class=" + kBarClass,
                         "--start-arg=--target-title=" + kBarTitle, QStringLiteral("--start-arg=--send=位置")});
    ASSERT_TRUE(bar->waitForLine("shell: sent 1 位置")) << bar->all().toStdString();
    const QString all = bar->all();
    EXPECT_TRUE(bar->hasLine("bar: started ")) << all.toStdString();
    EXPECT_TRUE(bar->hasLine(QStringLiteral("shell: args 0|0|80|600|http://127.0.0.1:8080/门户"))) << all.toStdString();
    // Asked, answered within the ask, and the ask returned after.
    const int asked = bar->indexOf(QStringLiteral("bar: received 0 3 位置"));
    const int answered = bar->indexOf(QStringLiteral("shell: received 0 11 0,0,80,600"));
    const int returned = bar->indexOf(QStringLiteral("shell: sent 1 位置"));
    ASSERT_GE(asked, 0) << all.toStdString();
    ASSERT_GE(answered, 0) << all.toStdString();
    EXPECT_LT(asked, answered);
    EXPECT_LT(answered, returned);
    // The shell's window is there while the bar runs; ending the bar ends
    // its program, and both windows go with their sockets.
    EXPECT_FALSE(registry.FindWindow(kShellClass, kShellTitle).isNull());
    const WindowHandle barWindow = findBar();
    ASSERT_FALSE(barWindow.isNull());
    EXPECT_TRUE(bar->terminate());
    EXPECT_FALSE(QFileInfo::exists(barWindow.socketPath()));
    EXPECT_TRUE(QDir(QDir(runtime.path()).filePath("jxwindows")).entryList(QDir::System | QDir::Files).isEmpty());
}
