#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace jx::copydata;

namespace {

const QString kBarClass = QStringLiteral("TVIVOzeZivi");
const QString kBarTitle = QStringLiteral("VIVOzeZivi");
const QString kShellClass = QStringLiteral("TMainForm1");
const QString kShellTitle = QStringLiteral("Nerova企业信息管理");

class WindowLookup : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    WindowRegistry registry{runtime.path()};
};

} // namespace

TEST_F(WindowLookup, ByClassAndTitleOrByClassAlone) {
    auto bar = registry.registerWindow(kBarClass, kBarTitle);
    auto otherBar = registry.registerWindow(kBarClass, QStringLiteral("另一个"));
    auto shell = registry.registerWindow(kShellClass, kShellTitle);

    struct Case {
        QString className;
        QString title;
        CopyDataWindow* expected;
    };
    const Case cases[] = {
        {kBarClass, kBarTitle, bar.get()},
        {QStringLiteral("tvivozeziVI"), kBarTitle, bar.get()},  // classes ignore case
        {kBarClass, QStringLiteral("另一个"), otherBar.get()},
        {kShellClass, kShellTitle, shell.get()},
        {kShellClass, {}, shell.get()},
        {kBarClass, QStringLiteral("vivozezivi"), nullptr},  // titles do not
        {kBarClass, QStringLiteral("VIVOzeZivi "), nullptr},
        {kShellClass, kBarTitle, nullptr},
        {QStringLiteral("TVIVOzeZiv"), {}, nullptr},
        {{}, kBarTitle, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString() + " / " + c.title.toStdString());
        const WindowHandle found = registry.FindWindow(c.className, c.title);
        if (c.expected) {
            ASSERT_FALSE(found.isNull());
            EXPECT_EQ(found, c.expected->handle());
            EXPECT_EQ(found.processId(), QCoreApplication::applicationPid());
        } else {
            EXPECT_TRUE(found.isNull());
        }
    }
    // By class alone: one of the class.
    const WindowHandle anyBar = registry.FindWindow(kBarClass);
    EXPECT_TRUE(anyBar == bar->handle() || anyBar == otherBar->handle());
}

TEST_F(WindowLookup, WindowsOfTheSameClassAndTitleLiveSideBySide) {
    auto first = registry.registerWindow(kBarClass, kBarTitle);
    auto second = registry.registerWindow(kBarClass, kBarTitle);
    EXPECT_NE(first->handle(), second->handle());
    const WindowHandle found = registry.FindWindow(kBarClass, kBarTitle);
    EXPECT_TRUE(found == first->handle() || found == second->handle());
    second.reset();
    EXPECT_EQ(registry.FindWindow(kBarClass, kBarTitle), first->handle());
}

TEST_F(WindowLookup, ClosedWindowIsNotFoundAndLeavesNoSocket) {
    auto bar = registry.registerWindow(kBarClass, kBarTitle);
    const QString socket = bar->handle().socketPath();
    EXPECT_TRUE(QFileInfo::exists(socket));
    bar.reset();
    EXPECT_FALSE(QFileInfo::exists(socket));
    EXPECT_TRUE(registry.FindWindow(kBarClass, kBarTitle).isNull());
    EXPECT_TRUE(registry.FindWindow(kBarClass).isNull());
}

TEST_F(WindowLookup, EachSessionSeesOnlyItsOwnWindows) {
    QTemporaryDir otherRuntime;
    WindowRegistry otherSession(otherRuntime.path());
    auto bar = registry.registerWindow(kBarClass, kBarTitle);
    EXPECT_TRUE(otherSession.FindWindow(kBarClass, kBarTitle).isNull());
    EXPECT_FALSE(registry.FindWindow(kBarClass, kBarTitle).isNull());
}

TEST_F(WindowLookup, SocketsLiveInAFolderOnlyTheUserMayEnter) {
    auto bar = registry.registerWindow(kBarClass, kBarTitle);
    const QFileInfo folder(QFileInfo(bar->handle().socketPath()).absolutePath());
    EXPECT_EQ(folder.absoluteFilePath(), QDir(runtime.path()).filePath("jxwindows"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WindowLookup, AFolderOthersMayWriteToIsNotTrusted) {
    ASSERT_TRUE(QDir(runtime.path()).mkdir("jxwindows"));
    ASSERT_EQ(chmod(QFile::encodeName(QDir(runtime.path()).filePath("jxwindows")).constData(), 0777), 0);
    EXPECT_THROW(registry.registerWindow(kBarClass, kBarTitle), jx::Exception);
    EXPECT_TRUE(registry.FindWindow(kBarClass, kBarTitle).isNull());
}

TEST_F(WindowLookup, AWindowNeedsAClass) {
    EXPECT_THROW(registry.registerWindow({}, kBarTitle), jx::Exception);
}

TEST(WindowLookupPaths, ARuntimeFolderTooDeepForASocketIsAClearFailure) {
    QTemporaryDir runtime;
    const QString deep = runtime.path() + QLatin1Char('/') + QString(90, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    WindowRegistry registry(deep);
    try {
        registry.registerWindow(kBarClass, kBarTitle);
        FAIL() << "registered";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains("longer than")) << e.message().toStdString();
    }
}
