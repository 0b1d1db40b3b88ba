// Templates name Windows families; they resolve to the mapped families of
// this system, measure as those do, and draw Chinese without boxes.
#include "platform/fonts/WindowsFontAliases.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/prepare/TextLayout.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace jx;

namespace {

class WindowsFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(fonts::LoadWindowsFontAliases()); }
};

struct Mapping {
    const char* windowsFamily;
    const char* family;  // the family it resolves to
};

const Mapping kMappings[] = {
    {"宋体", "AR PL UMing CN"},       {"SimSun", "AR PL UMing CN"},      {"新宋体", "AR PL UMing CN"},
    {"仿宋", "AR PL UMing CN"},       {"仿宋_GB2312", "AR PL UMing CN"}, {"黑体", "WenQuanYi Zen Hei"},
    {"SimHei", "WenQuanYi Zen Hei"},   {"微软雅黑", "WenQuanYi Micro Hei"}, {"Microsoft YaHei", "WenQuanYi Micro Hei"},
    {"楷体", "AR PL UKai CN"},        {"楷体_GB2312", "AR PL UKai CN"},  {"KaiTi", "AR PL UKai CN"},
    {"Arial", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
};

TEST_F(WindowsFonts, EveryWindowsFamilyResolvesToItsMappedFamily) {
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(m.windowsFamily);
        const QString windows = QString::fromUtf8(m.windowsFamily);
        const QString mapped = QString::fromUtf8(m.family);
        ASSERT_TRUE(QFontDatabase::hasFamily(mapped)) << "not installed: " << m.family;
        // As the windows name it, and as the engine draws a memo of that font.
        QFont window(windows);
        window.setPixelSize(12);
        EXPECT_EQ(QFontInfo(window).family(), mapped);
        TfrxFont memo;
        memo.Name = windows;
        EXPECT_EQ(QFontInfo(engine::OutputFont(memo)).family(), mapped);
    }
}

TEST_F(WindowsFonts, TemplateTextsMeasureAsTheMappedFamilies) {
    TfrxReport report(nullptr);
    report.LoadFromFile(QDir(qEnvironmentVariable("JX_SOURCE_DIR")).filePath("examples/webserver/samples/customers.xml"));
    struct Case {
        const char* memo;
        const char* family;
        QString text;
    };
    const Case cases[] = {
        {"NameMemo", "AR PL UMing CN", QStringLiteral("深圳百草堂医药有限公司 Co. 2003")},
        {"PhoneMemo", "Liberation Sans", QStringLiteral("0755-2666 8899 Phone")},
        {"CityMemo", "AR PL UKai CN", QStringLiteral("佛山 Foshan")},
        {"TitleMemo", "WenQuanYi Zen Hei", QStringLiteral("客户名单 Customer list")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo);
        auto* memo = dynamic_cast<TfrxCustomMemoView*>(report.FindObject(QString::fromLatin1(c.memo)));
        ASSERT_NE(memo, nullptr);
        const QFont drawn = engine::OutputFont(memo->Font);
        EXPECT_EQ(QFontInfo(drawn).family(), QString::fromUtf8(c.family));

        QFont mapped(QString::fromUtf8(c.family));
        mapped.setPointSizeF(drawn.pointSizeF());
        mapped.setBold(drawn.bold());
        mapped.setHintingPreference(QFont::PreferNoHinting);
        mapped.setKerning(false);
        const qreal width = QFontMetricsF(drawn).horizontalAdvance(c.text);
        EXPECT_GT(width, 0);
        EXPECT_DOUBLE_EQ(width, QFontMetricsF(mapped).horizontalAdvance(c.text));
    }
}

TEST_F(WindowsFonts, ChineseTextsHaveGlyphsInEveryMappedChineseFamily) {
    const QString text = QStringLiteral("客户名称城市电话共位合计大写");
    for (const char* windows : {"宋体", "黑体", "微软雅黑", "楷体", "仿宋"}) {
        SCOPED_TRACE(windows);
        QFont font(QString::fromUtf8(windows));
        font.setPixelSize(16);
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
        ASSERT_TRUE(raw.isValid());
        for (const QChar c : text) EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    }
}

} // namespace
