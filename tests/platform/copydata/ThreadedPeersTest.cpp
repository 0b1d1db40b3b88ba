// Programs that wait on each other, played by threads with a registry each.
#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

using namespace jx::copydata;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// One program: a window on its own thread, a script to run once it is up,
// then its event loop until told to quit.
class Peer : public QThread {
public:
    Peer(const QString& runtime, const QString& className) : runtime_(runtime), className_(className) {}
    ~Peer() override {
        quit();
        wait();
    }

    std::function<qint64(WindowRegistry&, const CopyDataMessage&)> onMessage;
    std::function<void(WindowRegistry&)> script;
    std::chrono::milliseconds busyInterval{500};
    std::chrono::milliseconds timeout{10000};
    std::latch* up = nullptr;
    std::atomic<bool> scriptDone{false};

    std::vector<CopyDataMessage> received() const {
        std::lock_guard lock(mutex_);
        return got_;
    }

protected:
    void run() override {
        WindowRegistry registry(runtime_);
        registry.setBusyInterval(busyInterval);
        registry.setReplyTimeout(timeout);
        auto window = registry.registerWindow(className_, QStringLiteral("窗口"));
        window->setHandler([this, &registry](const CopyDataMessage& m) {
            {
                std::lock_guard lock(mutex_);
                got_.push_back(m);
            }
            return onMessage ? onMessage(registry, m) : qint64(1);
        });
        if (up) up->count_down();
        if (script) script(registry);
        scriptDone = true;
        exec();
    }

private:
    QString runtime_;
    QString className_;
    mutable std::mutex mutex_;
    std::vector<CopyDataMessage> got_;
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Keeps the event loop of the calling thread running for a while, as a
// modal box does.
void modalLoop(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Span {
    Clock::time_point begin, end;
};

} // namespace

TEST(ThreadedPeers, SimultaneousSendsBothWaysDoNotLockUp) {
    QTemporaryDir runtime;
    std::latch up(2);
    Peer a(runtime.path(), QStringLiteral("A")), b(runtime.path(), QStringLiteral("B"));
    Span spanA, spanB;
    qint64 resultA = 0, resultB = 0;
    // Slow handlers, so each message arrives while its receiver waits on its own.
    auto slow = [](qint64 result) {
        return [result](WindowRegistry&, const CopyDataMessage&) {
            std::this_thread::sleep_for(150ms);
            return result;
        };
    };
    a.onMessage = slow(11);
    b.onMessage = slow(22);
    auto sender = [&up](const QString& to, const QString& text, Span& span, qint64& result) {
        return [&up, to, text, &span, &result](WindowRegistry& registry) {
            up.wait();
            span.begin = Clock::now();
            result = registry.SendCopyData(registry.FindWindow(to, QStringLiteral("窗口")), 0, text);
            span.end = Clock::now();
        };
    };
    a.script = sender(QStringLiteral("B"), QStringLiteral("来自A"), spanA, resultA);
    b.script = sender(QStringLiteral("A"), QStringLiteral("来自B"), spanB, resultB);
    a.up = &up;
    b.up = &up;
    a.start();
    b.start();
    ASSERT_TRUE(waitFor([&] { return a.scriptDone && b.scriptDone; }));
    EXPECT_EQ(resultA, 22);
    EXPECT_EQ(resultB, 11);
    EXPECT_TRUE(spanA.begin < spanB.end && spanB.begin < spanA.end) << "the sends did not overlap";
    ASSERT_EQ(a.received().size(), 1u);
    ASSERT_EQ(b.received().size(), 1u);
    EXPECT_EQ(a.received()[0].text, QStringLiteral("来自B"));
    EXPECT_EQ(b.received()[0].text, QStringLiteral("来自A"));
}

TEST(ThreadedPeers, AHungReceiverFailsTheSendAfterTheTimeout) {
    QTemporaryDir runtime;
    std::latch up(1);
    Peer hung(runtime.path(), QStringLiteral("Hung"));
    hung.up = &up;
    hung.onMessage = [calls = std::make_shared<std::atomic<int>>(0)](WindowRegistry&, const CopyDataMessage&) {
        if ((*calls)++ == 0) std::this_thread::sleep_for(1500ms);  // serves nothing meanwhile
        return qint64(1);
    };
    hung.start();
    up.wait();
    WindowRegistry registry(runtime.path());
    registry.setReplyTimeout(200ms);
    try {
        registry.SendCopyData(registry.FindWindow(QStringLiteral("Hung")), 0, QStringLiteral("最前"));
        FAIL() << "answered";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains("no answer within 200 ms")) << e.message().toStdString();
    }
    // Its late answer goes nowhere; afterwards it serves again.
    registry.setReplyTimeout(10s);
    EXPECT_EQ(registry.SendCopyData(registry.FindWindow(QStringLiteral("Hung")), 0, QStringLiteral("还原")), 1);
}

TEST(ThreadedPeers, AReceiverBusyInAModalLoopKeepsItsSenderWaiting) {
    QTemporaryDir runtime;
    std::latch up(2);
    Peer modal(runtime.path(), QStringLiteral("Modal"));
    Peer relay(runtime.path(), QStringLiteral("Relay"));
    for (Peer* p : {&modal, &relay}) {
        p->busyInterval = 30ms;
        p->up = &up;
    }
    // The close question: a box that stays open longer than the sender's timeout.
    modal.onMessage = [](WindowRegistry&, const CopyDataMessage&) {
        modalLoop(3000ms);
        return qint64(7);
    };
    // A window that passes the message on and waits in its own send.
    relay.onMessage = [](WindowRegistry& registry, const CopyDataMessage& m) {
        return registry.SendCopyData(registry.FindWindow(QStringLiteral("Modal")), m.dwData, m.text) + 1;
    };
    modal.start();
    relay.start();
    up.wait();
    WindowRegistry registry(runtime.path());
    registry.setReplyTimeout(1000ms);
    EXPECT_EQ(registry.SendCopyData(registry.FindWindow(QStringLiteral("Modal")), 0, QStringLiteral("关闭")), 7);
    EXPECT_EQ(registry.SendCopyData(registry.FindWindow(QStringLiteral("Relay")), 9, QStringLiteral("关闭")), 8);
    ASSERT_EQ(modal.received().size(), 2u);
    EXPECT_EQ(modal.received()[1].dwData, 9u);
}

TEST(ThreadedPeers, ASendFromAnotherThreadThanItsRegistrysIsRefused) {
    QTemporaryDir runtime;
    WindowRegistry registry(runtime.path());
    auto window = registry.registerWindow(QStringLiteral("A"), QStringLiteral("窗口"));
    const WindowHandle handle = window->handle();
    bool refused = false;
    std::thread other([&] {
        try {
            registry.SendCopyData(handle, 0, QStringLiteral("最前"));
        } catch (const jx::Exception&) {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);
}
