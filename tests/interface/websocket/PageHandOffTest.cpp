// Texts handed to the page's thread from a receiving thread: each once, in
// the order posted, in runs where the page takes them and one by one where
// it does not, also when a handler delivers again inside its call.
#include "interface/websocket/PageHandOff.h"
#include "tests/interface/websocket/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using jx::com::TextRun;
using jx::jxinterface::PageHandOff;
using jx::test::WaitUntil;

namespace {

QStringList textsOf(const TextRun& run) {
    QStringList texts;
    for (std::size_t i = 0; i < run.count; ++i) texts << run.at(i).toString();
    return texts;
}

// What the page was handed: every text, and the size of each run.
struct Page {
    QStringList texts;
    std::vector<std::size_t> runs;
    bool otherThread = false;

    void note() {
        if (QThread::currentThread() != qApp->thread()) otherThread = true;
    }
};

class PageHandOffRoute : public ::testing::TestWithParam<bool> {};

TEST_P(PageHandOffRoute, TextsFromAnotherThreadArriveOnTheOwningThreadOnceInOrder) {
    const bool takesRuns = GetParam();
    constexpr int kTexts = 20000;
    Page page;
    PageHandOff handOff(
        [&](const TextRun& run) {
            if (!takesRuns) return false;
            page.note();
            page.texts << textsOf(run);
            page.runs.push_back(run.count);
            return true;
        },
        [&](QStringView text) {
            page.note();
            page.texts << text.toString();
        });
    // Posted while the owning thread delivers, in several runs of its loop.
    std::thread poster([&] {
        for (int i = 1; i <= kTexts; ++i) handOff.post(QString::number(i));
    });
    ASSERT_TRUE(WaitUntil([&] { return page.texts.size() >= kTexts; }));
    poster.join();
    QCoreApplication::processEvents();
    ASSERT_EQ(page.texts.size(), kTexts);
    for (int i = 0; i < kTexts; ++i) ASSERT_EQ(page.texts[i], QString::number(i + 1));
    EXPECT_FALSE(page.otherThread);
    for (std::size_t size : page.runs) EXPECT_LE(size, PageHandOff::kMaxRun);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageHandOffRoute, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "InRuns" : "OneByOne"; });

TEST(PageHandOff, AHandlerThatDeliversGoesOnWithTheNextText) {
    QStringList got;
    int depth = 0;
    PageHandOff* self = nullptr;
    PageHandOff handOff([](const TextRun&) { return false; },
                        [&](QStringView text) {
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

// A page that takes runs has the whole run before its handlers run: a
// delivery inside them hands over only what was posted since.
TEST(PageHandOff, ADeliveryInsideARunHandsOverOnlyWhatCameSince) {
    std::vector<QStringList> runs;
    PageHandOff* self = nullptr;
    PageHandOff handOff(
        [&](const TextRun& run) {
            runs.push_back(textsOf(run));
            if (runs.size() == 1) {
                self->post(QStringLiteral("posted inside"));
                self->deliver();
            }
            return true;
        },
        [](QStringView) { ADD_FAILURE() << "a page that takes runs gets no single texts"; });
    self = &handOff;
    for (int i = 1; i <= 4; ++i) handOff.post(QString::number(i));
    handOff.deliver();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(runs[1], QStringList{QStringLiteral("posted inside")});
    QCoreApplication::processEvents();
    EXPECT_EQ(runs.size(), 2u);
}

// Runs stay within their bound, also when everything waiting is delivered at
// once; texts keep their letters, empty ones included.
TEST(PageHandOff, RunsAreBoundedAndKeepEveryText) {
    const int kTexts = static_cast<int>(2 * PageHandOff::kMaxRun + 100);
    std::vector<std::size_t> sizes;
    QStringList got;
    PageHandOff handOff(
        [&](const TextRun& run) {
            sizes.push_back(run.count);
            got << textsOf(run);
            return true;
        },
        [](QStringView) {});
    QStringList posted;
    for (int i = 0; i < kTexts; ++i) posted << (i % 3 == 0 ? QString() : QStringLiteral("第%1条").arg(i));
    for (const QString& text : posted) handOff.post(text);
    handOff.deliver();
    EXPECT_EQ(got, posted);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{PageHandOff::kMaxRun, PageHandOff::kMaxRun, 100}));
}

// The page stops taking runs (its sink changed): the rest go one by one.
TEST(PageHandOff, APageThatStopsTakingRunsGetsTheRestOneByOne) {
    bool takesRuns = true;
    QStringList got;
    PageHandOff* self = nullptr;
    PageHandOff handOff(
        [&](const TextRun& run) {
            if (!takesRuns) return false;
            for (std::size_t i = 0; i < run.count; ++i) got << QStringLiteral("run ") + run.at(i).toString();
            takesRuns = false;
            self->post(QStringLiteral("c"));
            self->post(QStringLiteral("d"));
            return true;
        },
        [&](QStringView text) { got << QStringLiteral("one ") + text.toString(); });
    self = &handOff;
    handOff.post(QStringLiteral("a"));
    handOff.post(QStringLiteral("b"));
    handOff.deliver();
    EXPECT_EQ(got, (QStringList{QStringLiteral("run a"), QStringLiteral("run b"), QStringLiteral("one c"),
                                QStringLiteral("one d")}));
}

} // namespace
