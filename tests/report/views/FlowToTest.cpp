// FlowTo: a memo keeps the lines that fit into its box and the memo it
// names prints the rest, as written (its brackets are no expressions).
#include "report/engine/TfrxMemoView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tools/templatecheck/XmlCompare.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

struct FlowCase {
    const char* view;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const FlowCase& c) { return out << c.view; }

class FlowTo : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowTo, WhatDoesNotFitGoesOnInTheNamedMemo) {
    const FlowCase& c = GetParam();
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("flow.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const auto objects = ObjectsNamed(report.PreviewPages().Page(0), QString::fromLatin1(c.view));
    ASSERT_EQ(objects.size(), 1u);
    QString text = objects[0]->Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(text, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Views, FlowTo,
                         ::testing::Values(FlowCase{"Source", "L1\nL2"}, FlowCase{"Target", "L3\nL4 [x]"},
                                           // Nothing over: the next memo prints empty.
                                           FlowCase{"Short", "ONLY 2"}, FlowCase{"ShortTarget", ""}));

TEST(FlowToSetting, TheMemoNamedIsReadAndWrittenBack) {
    TfrxReport report(nullptr);
    const QByteArray bytes = Fr3Bytes(QStringLiteral("flow.fr3"));
    LoadFr3(report, bytes);
    EXPECT_EQ(ObjectOf<TfrxMemoView>(report, QStringLiteral("Source"))->FlowTo, QStringLiteral("Target"));
    const QString difference = templatecheck::FirstDifference(bytes, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
