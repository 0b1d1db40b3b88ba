#include "platform/desktop/MessageBox.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

using namespace jx::desktop;

TEST(MessageBox, RecorderCapturesAndAnswersInOrder) {
    jx::test::RecordedBoxes boxes;
    boxes.recorder->answerWith(Answer::No);
    EXPECT_EQ(showMessageBox(QStringLiteral("是否保存？"), QStringLiteral("提示信息"), Icon::Question,
                             Buttons::YesNoCancel),
              Answer::No);
    EXPECT_EQ(showMessageBox("second", "", Icon::None), Answer::Ok);  // default answer
    auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("是否保存？"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(shown[1].caption.isEmpty());
}

TEST(MessageBox, NestedRecordersRestoreThePreviousOne) {
    jx::test::RecordedBoxes outer;
    {
        jx::test::RecordedBoxes inner;
        showMessageBox("inner", "c");
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    showMessageBox("outer", "c");
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown()[0].text, "outer");
}
