#include "CopyDataTestSupport.h"
#include "platform/copydata/Frame.h"
#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

using namespace jx::copydata;
using jx::test::spinUntil;

namespace {

const QString kBarClass = QStringLiteral("TVIVOzeZivi");
const QString kBarTitle = QStringLiteral("VIVOzeZivi");
const QString kShellClass = QStringLiteral("TMainForm1");
const QString kShellTitle = QStringLiteral("Nerova企业信息管理");

// Two windows of one program: the bar and the browser shell window.
class CopyDataSend : public ::testing::Test {
protected:
    void SetUp() override {
        bar = registry.registerWindow(kBarClass, kBarTitle);
        shell = registry.registerWindow(kShellClass, kShellTitle);
        bar->setHandler([this](const CopyDataMessage& m) {
            barGot.push_back(m);
            return barResult;
        });
        shell->setHandler([this](const CopyDataMessage& m) {
            shellGot.push_back(m);
            return qint64(1);
        });
    }

    qint64 sendToBar(quint64 dwData, const QString& text) {
        return registry.SendCopyData(registry.FindWindow(kBarClass, kBarTitle), dwData, text);
    }

    QTemporaryDir runtime;
    WindowRegistry registry{runtime.path()};
    std::unique_ptr<CopyDataWindow> bar;
    std::unique_ptr<CopyDataWindow> shell;
    std::vector<CopyDataMessage> barGot;
    std::vector<CopyDataMessage> shellGot;
    qint64 barResult = 1;
};

QByteArray rawFrame(quint32 length, quint8 type, const QByteArray& body) {
    QByteArray out(5, Qt::Uninitialized);
    qToLittleEndian<quint32>(length, out.data());
    out[4] = static_cast<char>(type);
    return out + body;
}

QByteArray requestBody(const QByteArray& text) {
    QByteArray body(12, '\0');
    return body + text;
}

} // namespace

TEST_F(CopyDataSend, TextsArriveWholeWithTheirCharacterCount) {
    struct Case {
        QString text;
        QString arrives;
        quint32 cbData;
        quint64 dwData;
    };
    const QString longText(100000, QChar(0x4E2D));  // 中…
    const Case cases[] = {
        {QStringLiteral("最大化"), QStringLiteral("最大化"), 4, 0},
        {QStringLiteral("80,0,1200,900"), QStringLiteral("80,0,1200,900"), 14, 0},
        {QStringLiteral("http://127.0.0.1:8080/页面?名=值&a=1"), QStringLiteral("http://127.0.0.1:8080/页面?名=值&a=1"), 33, 7},
        {QString(), QString(), 1, 0},
        {QString::fromUtf8("a\U00020000b"), QString::fromUtf8("a\U00020000b"), 5, 0},  // a surrogate pair counts two
        {QString::fromUtf8("ab\0cd", 5), QStringLiteral("ab"), 6, 0},  // read up to the NUL, as the receiver does
        {QStringLiteral("关闭"), QStringLiteral("关闭"), 3, 0xFFFFFFFFFFFFFFFFull},
        {longText, longText, 100001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        barGot.clear();
        barResult = static_cast<qint64>(c.cbData) * -3;
        EXPECT_EQ(sendToBar(c.dwData, c.text), barResult);
        ASSERT_EQ(barGot.size(), 1u);
        EXPECT_EQ(barGot[0].text, c.arrives);
        EXPECT_EQ(barGot[0].cbData, c.cbData);
        EXPECT_EQ(barGot[0].dwData, c.dwData);
        EXPECT_EQ(cbDataOf(c.text), c.cbData);
    }
}

TEST_F(CopyDataSend, AReceiverMaySendBackBeforeItAnswers) {
    // The shell asks for the bar's rectangle; the bar sends it within that call.
    bar->setHandler([this](const CopyDataMessage& m) {
        barGot.push_back(m);
        if (m.text == QStringLiteral("位置")) {
            EXPECT_EQ(registry.SendCopyData(registry.FindWindow(kShellClass, kShellTitle), 0,
                                            QStringLiteral("0,0,80,600")),
                      1);
        }
        return qint64(1);
    });
    EXPECT_EQ(sendToBar(0, QStringLiteral("位置")), 1);
    ASSERT_EQ(shellGot.size(), 1u);  // before the send returned
    EXPECT_EQ(shellGot[0].text, QStringLiteral("0,0,80,600"));
    EXPECT_EQ(shellGot[0].cbData, 11u);
}

TEST_F(CopyDataSend, AFailingHandlerAnswersZeroAndTheWindowGoesOn) {
    bar->setHandler([](const CopyDataMessage& m) -> qint64 {
        if (m.text == QStringLiteral("坏")) throw jx::Exception(QStringLiteral("转换错误"));
        if (m.text == QStringLiteral("更坏")) throw 42;
        return 5;
    });
    EXPECT_EQ(sendToBar(0, QStringLiteral("坏")), 0);
    EXPECT_EQ(sendToBar(0, QStringLiteral("更坏")), 0);
    EXPECT_EQ(sendToBar(0, QStringLiteral("好")), 5);
    bar->setHandler({});
    EXPECT_EQ(sendToBar(0, QStringLiteral("好")), 0);
}

TEST_F(CopyDataSend, AWindowGoneSinceItWasFoundFailsTheSend) {
    const WindowHandle found = registry.FindWindow(kBarClass, kBarTitle);
    bar.reset();
    try {
        registry.SendCopyData(found, 0, QStringLiteral("最前"));
        FAIL() << "sent";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains("cannot be reached")) << e.message().toStdString();
    }
    EXPECT_THROW(registry.SendCopyData(WindowHandle(), 0, QStringLiteral("最前")), jx::Exception);
}

TEST_F(CopyDataSend, AWindowClosedByItsOwnHandlerFailsTheSend) {
    bar->setHandler([this](const CopyDataMessage&) {
        bar.reset();
        return qint64(1);
    });
    try {
        sendToBar(0, QStringLiteral("关闭"));
        FAIL() << "answered";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains("closed before")) << e.message().toStdString();
    }
    EXPECT_TRUE(registry.FindWindow(kBarClass, kBarTitle).isNull());
    EXPECT_EQ(registry.SendCopyData(registry.FindWindow(kShellClass), 0, QStringLiteral("还原")), 1);
}

TEST_F(CopyDataSend, ATextTooLongForOneMessageIsRefusedBeforeSending) {
    const QString tooLong(frame::kMaxLength / 2, QLatin1Char('x'));
    try {
        sendToBar(0, tooLong);
        FAIL() << "sent";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains("too long")) << e.message().toStdString();
    }
    EXPECT_TRUE(barGot.empty());
    const QString longest((frame::kMaxLength - 1 - 12) / 2 - 1, QLatin1Char('x'));
    EXPECT_EQ(sendToBar(0, longest), 1);
    ASSERT_EQ(barGot.size(), 1u);
    EXPECT_EQ(barGot[0].text.size(), longest.size());
}

TEST_F(CopyDataSend, MalformedFramesDropTheSenderButNotTheWindow) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QByteArray nul("\0\0", 2);
    const Case cases[] = {
        {"absurd length", rawFrame(0xFFFFFFF0u, 1, QByteArray(64, 'x'))},
        {"just too long", rawFrame(frame::kMaxLength + 1, 1, {})},
        {"empty frame", QByteArray(4, '\0')},
        {"unknown type", rawFrame(1, 9, {})},
        {"an answer from a sender", rawFrame(9, 2, QByteArray(8, '\0'))},
        {"odd text bytes", rawFrame(1 + 12 + 3, 1, requestBody(QByteArray("a\0\0", 3)))},
        {"no terminating NUL", rawFrame(1 + 12 + 2, 1, requestBody(QByteArray("a\0", 2)))},
        {"no text at all", rawFrame(1 + 12, 1, requestBody({}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocalSocket raw;
        raw.connectToServer(bar->handle().socketPath());
        ASSERT_TRUE(raw.waitForConnected(5000));
        raw.write(c.bytes);
        raw.flush();
        EXPECT_TRUE(spinUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 10000));
        EXPECT_TRUE(barGot.empty());
    }
    // A well-formed one on a raw connection is answered.
    QLocalSocket raw;
    raw.connectToServer(bar->handle().socketPath());
    ASSERT_TRUE(raw.waitForConnected(5000));
    raw.write(frame::request({3, 4, QStringLiteral("最大化")}));
    raw.flush();
    ASSERT_TRUE(spinUntil([&] { return raw.bytesAvailable() >= 13; }, 10000));
    frame::Frame answer;
    QString failure;
    ASSERT_EQ(frame::take(raw, answer, failure), frame::Status::Complete);
    EXPECT_EQ(answer.type, frame::Type::Reply);
    EXPECT_EQ(frame::parseReply(answer.body), 1);
    ASSERT_EQ(barGot.size(), 1u);
    EXPECT_EQ(barGot[0].text, QStringLiteral("最大化"));
    EXPECT_EQ(barGot[0].dwData, 3u);
}

TEST_F(CopyDataSend, MessagesReachAWindowThroughTheEventLoop) {
    // A sender that does not wait: the window is served by the event loop alone.
    QLocalSocket raw;
    raw.connectToServer(shell->handle().socketPath());
    ASSERT_TRUE(raw.waitForConnected(5000));
    raw.write(frame::request({0, 3, QStringLiteral("最前")}) + frame::request({0, 3, QStringLiteral("还原")}));
    raw.flush();
    ASSERT_TRUE(spinUntil([&] { return shellGot.size() == 2 && raw.bytesAvailable() >= 26; }, 10000));
    EXPECT_EQ(shellGot[0].text, QStringLiteral("最前"));
    EXPECT_EQ(shellGot[1].text, QStringLiteral("还原"));
}
