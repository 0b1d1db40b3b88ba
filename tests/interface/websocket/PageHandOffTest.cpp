// Texts handed to the page's thread from a receiving thread: each once, in
// the order posted, also when a handler delivers again inside its call.
#include "interface/websocket/PageHandOff.h"
#include "tests/interface/websocket/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using jx::jxinterface::PageHandOff;
using jx::test::WaitUntil;

namespace {

TEST(PageHandOff, TextsFromAnotherThreadArriveOnTheOwningThreadOnceInOrder) {
    constexpr int kTexts = 20000;
    QStringList got;
    bool otherThread = false;
    PageHandOff handOff([&](const QString& text) {
        if (QThread::currentThread() != qApp->thread()) otherThread = true;
        got << text;
    });
    // Posted while the owning thread delivers, in several runs of its loop.
    std::thread poster([&] {
        for (int i = 1; i <= kTexts; ++i) handOff.post(QString::number(i));
    });
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= kTexts; }));
    poster.join();
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), kTexts);
    for (int i = 0; i < kTexts; ++i) ASSERT_EQ(got[i], QString::number(i + 1));
    EXPECT_FALSE(otherThread);
}

TEST(PageHandOff, AHandlerThatDeliversGoesOnWithTheNextText) {
    QStringList got;
    int depth = 0;
    PageHandOff* self = nullptr;
    PageHandOff handOff([&](const QString& text) {
        got << QStringLiteral("%1@%2").arg(text).arg(depth);
        if (text == QStringLiteral("2")) {
            // As Close does: whatever waits is fired before it returns.
            self->post(QStringLiteral("posted inside"));
            ++depth;
            self->deliver();
            --depth;
        }
    });
    self = &handOff;
    for (int i = 1; i <= 4; ++i) handOff.post(QString::number(i));
    handOff.deliver();
    EXPECT_EQ(got, (QStringList{QStringLiteral("1@0"), QStringLiteral("2@0"), QStringLiteral("3@1"),
                                QStringLiteral("4@1"), QStringLiteral("posted inside@1")}));
    // The scheduled delivery finds nothing left.
    QCoreApplication::processEvents();
    EXPECT_EQ(got.size(), 5);
    // Later texts still arrive.
    handOff.post(QStringLiteral("later"));
    ASSERT_TRUE(WaitUntil([&] { return got.size() == 6; }));
    EXPECT_EQ(got.back(), QStringLiteral("later@0"));
}

} // namespace
