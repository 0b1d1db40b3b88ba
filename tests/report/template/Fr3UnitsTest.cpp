// Units and spellings at the file boundary: each measured property in the
// file's unit, colours and sets as the Windows engine writes them.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/template/FileProperty.h"
#include "report/engine/template/FormatColors.h"
#include "report/engine/registry/ClassRegistry.h"
#include "tests/report/template/Fr3Support.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

struct UnitCase {
    const char* className;
    const char* attribute;
    const char* fileText;
    const char* property; // stored property name
    double objectValue;
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.className << '.' << c.attribute << '=' << c.fileText; }

class Fr3Units : public ::testing::TestWithParam<UnitCase> {};

const QMetaObject& metaOf(const char* className) {
    static const QMetaObject* const metas[] = {&TfrxMemoView::staticMetaObject, &TfrxMasterData::staticMetaObject,
                                               &TfrxReportPage::staticMetaObject, &TfrxShapeView::staticMetaObject,
                                               &TfrxLineView::staticMetaObject};
    for (const QMetaObject* m : metas)
        if (qstrcmp(m->className(), className) == 0) return *m;
    ADD_FAILURE() << className;
    return TfrxMemoView::staticMetaObject;
}

TEST_P(Fr3Units, FileValuesBecomeObjectValuesAndBack) {
    const UnitCase& c = GetParam();
    const auto& properties = engine::FileProperties::of(metaOf(c.className));
    const auto fp = properties.find(QString::fromLatin1(c.attribute));
    ASSERT_TRUE(fp);
    EXPECT_EQ(fp->property->name, QLatin1String(c.property));
    const auto value = fp->parse(QString::fromUtf8(c.fileText));
    ASSERT_TRUE(value);
    EXPECT_NEAR(value->toDouble(), c.objectValue, 1e-9);

    // Written back from the object, the file value comes again (to a
    // billionth of a millimetre, which is what the object keeps).
    auto object = engine::ClassRegistry::instance().create(QString::fromLatin1(c.className));
    fp->property->write(*object, *value);
    EXPECT_NEAR(QString(fp->text(*object)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                QString::fromLatin1(c.fileText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 1e-8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fr3Units,
    ::testing::Values(UnitCase{"TfrxMemoView", "Left", "96", "Left", 25.4},
                      UnitCase{"TfrxMemoView", "Top", "18,89765", "Top", 18.89765 * 25.4 / 96},
                      UnitCase{"TfrxMemoView", "Width", "37.7952755905512", "Width", 10},
                      UnitCase{"TfrxMemoView", "Height", "3.779527559055118", "Height", 1},
                      UnitCase{"TfrxMemoView", "GapX", "2", "GapX", 2 * 25.4 / 96},
                      UnitCase{"TfrxMemoView", "GapY", "1", "GapY", 25.4 / 96},
                      UnitCase{"TfrxMemoView", "LineSpacing", "2", "LineSpacing", 2 * 25.4 / 96},
                      UnitCase{"TfrxMemoView", "Frame.Width", "2", "Frame.Width", 1.5},
                      UnitCase{"TfrxMemoView", "Font.Height", "-16", "Font.Size", 12},
                      UnitCase{"TfrxMemoView", "Font.Height", "-12", "Font.Size", 9},
                      UnitCase{"TfrxMasterData", "ColumnWidth", "378", "ColumnWidth", 100.0125},
                      UnitCase{"TfrxMasterData", "Height", "18.89765", "Height", 18.89765 * 25.4 / 96},
                      UnitCase{"TfrxLineView", "Frame.Width", "1", "Frame.Width", 0.75},
                      UnitCase{"TfrxReportPage", "PaperWidth", "209,973333333333", "PaperWidth", 209.973333333333},
                      UnitCase{"TfrxReportPage", "LeftMargin", "10", "LeftMargin", 10},
                      UnitCase{"TfrxReportPage", "ColumnWidth", "95", "ColumnWidth", 95}));

struct ColorCase {
    const char* text;
    QColor color; // invalid: none
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.text; }

class Fr3Colors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(Fr3Colors, ColoursAsTheFileWritesThem) {
    const auto c = engine::colorFromFile(QString::fromLatin1(GetParam().text));
    ASSERT_TRUE(c) << GetParam().text;
    EXPECT_EQ(*c, GetParam().color) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, Fr3Colors,
                         ::testing::Values(ColorCase{"0", QColor(0, 0, 0)}, ColorCase{"255", QColor(255, 0, 0)},
                                           ColorCase{"16711680", QColor(0, 0, 255)}, ColorCase{"$0000FF00", QColor(0, 255, 0)},
                                           ColorCase{"clRed", QColor(255, 0, 0)}, ColorCase{"clNavy", QColor(0, 0, 128)},
                                           ColorCase{"clMoneyGreen", QColor(0xC0, 0xDC, 0xC0)},
                                           ColorCase{"clWindowText", QColor(0, 0, 0)},
                                           ColorCase{"-16777208", QColor(0, 0, 0)}, ColorCase{"clWindow", QColor(255, 255, 255)},
                                           ColorCase{"-16777211", QColor(255, 255, 255)},
                                           ColorCase{"clBtnFace", QColor(0xF0, 0xF0, 0xF0)}, ColorCase{"clNone", QColor()},
                                           ColorCase{"536870911", QColor()}));

TEST(Fr3Colors, WhatIsNoColourIsRefused) {
    for (const char* text : {"#ff0000", "clSunset", "16777216", "-16777000", "red"})
        EXPECT_FALSE(engine::colorFromFile(QString::fromLatin1(text))) << text;
    EXPECT_EQ(engine::colorToFile(QColor(0x12, 0x34, 0x56)), QString::number(0x563412));
    EXPECT_EQ(engine::colorToFile(QColor()), QStringLiteral("clNone"));
}

TEST(Fr3Sets, SetsAsNumbersOrKeyLists) {
    const auto& properties = engine::FileProperties::of(TfrxMemoView::staticMetaObject);
    const auto typ = properties.find(QStringLiteral("Frame.Typ"));
    ASSERT_TRUE(typ);
    for (const char* text : {"9", "[ftLeft,ftBottom]", "ftLeft, ftBottom", "[ftBottom, ftLeft]"}) {
        const auto v = typ->parse(QString::fromLatin1(text));
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(typ->property->enumValue(*v), frx::ftLeft | frx::ftBottom) << text;
    }
    EXPECT_FALSE(typ->parse(QStringLiteral("[ftMiddle]")));
    const auto kind = properties.find(QStringLiteral("DisplayFormat.Kind"));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->property->enumValue(*kind->parse(QStringLiteral("fkDateTime"))), frx::fkDateTime);
    EXPECT_EQ(kind->property->enumValue(*kind->parse(QStringLiteral("1"))), frx::fkNumeric);
    const auto wrap = properties.find(QStringLiteral("WordWrap"));
    ASSERT_TRUE(wrap);
    EXPECT_EQ(*wrap->parse(QStringLiteral("False")), QVariant(false));
    EXPECT_FALSE(wrap->parse(QStringLiteral("Nein")));
}

} // namespace
} // namespace jx::test
