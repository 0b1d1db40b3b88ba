// Check boxes of a template of ours: checked by a data field, by an
// expression or by their own setting, drawn with their marks in their
// colour, and written back as the format keeps them.
#include "report/engine/views/TfrxCheckBoxView.h"
#include "report/engine/script/Value.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

class CheckBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        report.LoadFromFile(Fr3Path(QStringLiteral("checkboxes.fr3")));
        data = std::make_unique<TextData>(
            report, QStringLiteral("items"), QStringList{QStringLiteral("name"), QStringLiteral("done")},
            std::vector<QStringList>{{QStringLiteral("A"), QStringLiteral("True")},
                                     {QStringLiteral("B"), QStringLiteral("0")},
                                     {QStringLiteral("C"), QStringLiteral("是")}});
        ASSERT_TRUE(report.PrepareReport());
        image = RenderAt(report.PreviewPages().Page(0), 150);
    }
    QColor At(const char* view, int row, double fx, double fy) {
        const auto objects = ObjectsNamed(report.PreviewPages().Page(0), QString::fromLatin1(view));
        return row < int(objects.size()) ? ColourIn(image, objects[std::size_t(row)]->Rect, fx, fy) : QColor();
    }

    TfrxReport report{nullptr};
    std::unique_ptr<TextData> data;
    QImage image;
};

TEST_F(CheckBoxes, ADataFieldChecksTheBoxRowByRowWithTheMarksOfItsStyles) {
    ASSERT_EQ(ObjectsNamed(report.PreviewPages().Page(0), QStringLiteral("DoneBox")).size(), 3u);
    // Checked: a plus (its upright stroke above the middle); unchecked: a minus.
    for (int row : {0, 2}) {
        EXPECT_TRUE(Near(At("DoneBox", row, 0.5, 0.5), kRed)) << row << " " << At("DoneBox", row, 0.5, 0.5);
        EXPECT_TRUE(Near(At("DoneBox", row, 0.5, 0.3), kRed)) << row << " " << At("DoneBox", row, 0.5, 0.3);
    }
    EXPECT_TRUE(Near(At("DoneBox", 1, 0.5, 0.5), kRed)) << At("DoneBox", 1, 0.5, 0.5);
    EXPECT_TRUE(Near(At("DoneBox", 1, 0.5, 0.3), kWhite, 10)) << At("DoneBox", 1, 0.5, 0.3);
}

TEST_F(CheckBoxes, AnExpressionChecksTheBoxWhereItHolds) {
    // A cross in blue where the name is B; nothing elsewhere.
    for (int row : {0, 1, 2}) {
        const QColor middle = At("IsBBox", row, 0.5, 0.5);
        if (row == 1)
            EXPECT_TRUE(Near(middle, kBlue)) << middle;
        else
            EXPECT_TRUE(Near(middle, kWhite, 10)) << row << " " << middle;
    }
    EXPECT_TRUE(Near(At("IsBBox", 1, 0.32, 0.32), kBlue)) << At("IsBBox", 1, 0.32, 0.32);
}

TEST_F(CheckBoxes, AnUnboundBoxShowsItsOwnSetting) {
    // Unchecked with an empty mark: only the frame.
    EXPECT_TRUE(Near(At("FixedBox", 0, 0.5, 0.5), kWhite, 10)) << At("FixedBox", 0, 0.5, 0.5);
    auto* box = ObjectOf<TfrxCheckBoxView>(report, QStringLiteral("FixedBox"));
    ASSERT_NE(box, nullptr);
    box->Checked = true;
    ASSERT_TRUE(report.PrepareReport());
    image = RenderAt(report.PreviewPages().Page(0), 150);
    // The check mark's corner lies low in the middle.
    EXPECT_TRUE(Near(At("FixedBox", 0, 0.42, 0.74), kRed)) << At("FixedBox", 0, 0.42, 0.74);
}

TEST_F(CheckBoxes, SettingsAreWrittenBackUnderTheFormatsNames) {
    auto* box = ObjectOf<TfrxCheckBoxView>(report, QStringLiteral("DoneBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->CheckStyle, frxchk::csPlus);
    EXPECT_EQ(box->UncheckStyle, frxchk::usMinus);
    box->CheckStyle = frxchk::csLineCross;
    const QString saved = QString::fromUtf8(SaveFr3(report));
    const QString written =
        QRegularExpression(QStringLiteral("<TfrxCheckBoxView Name=\"DoneBox\"[^>]*>")).match(saved).captured();
    for (const char* part : {"CheckStyle=\"csLineCross\"", "UncheckStyle=\"usMinus\"", "CheckColor=\"255\"", "DataField=\"done\""})
        EXPECT_TRUE(written.contains(QLatin1String(part))) << part << " in " << written.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Checked=\"False\"")));
}

struct TickCase {
    jx::script::Value value;
    bool ticks;
};

class CheckBoxValues : public ::testing::TestWithParam<TickCase> {};

TEST_P(CheckBoxValues, DataValuesCheckTheBoxWhenTheyMeanYes) {
    EXPECT_EQ(TfrxCheckBoxView::Ticks(GetParam().value), GetParam().ticks) << GetParam().value.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, CheckBoxValues,
    ::testing::Values(TickCase{jx::script::Value(true), true}, TickCase{jx::script::Value(false), false},
                      TickCase{jx::script::Value(qint64(1)), true}, TickCase{jx::script::Value(qint64(0)), false},
                      TickCase{jx::script::Value(2.5), true}, TickCase{jx::script::Value(), false},
                      TickCase{jx::script::Value(QStringLiteral(" true ")), true},
                      TickCase{jx::script::Value(QStringLiteral("Y")), true},
                      TickCase{jx::script::Value(QStringLiteral("是")), true},
                      TickCase{jx::script::Value(QStringLiteral("1")), true},
                      TickCase{jx::script::Value(QStringLiteral("0")), false},
                      TickCase{jx::script::Value(QStringLiteral("否")), false},
                      TickCase{jx::script::Value(QStringLiteral("")), false},
                      TickCase{jx::script::Value(QStringLiteral("abc")), false}));

} // namespace
} // namespace jx::test
