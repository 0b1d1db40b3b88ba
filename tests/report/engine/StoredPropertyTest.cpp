// The reflective path that files, the object inspector and tests share.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/template/StoredProperty.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using engine::PropertyKind;
using engine::StoredProperty;

const StoredProperty& property(const QVector<StoredProperty>& list, const char* name) {
    const StoredProperty* p = engine::findStoredProperty(list, QString::fromLatin1(name));
    if (!p) throw std::runtime_error(std::string("no property ") + name);
    return *p;
}

TEST(StoredProperty, ValueTypesOpenIntoTheirMembersInDeclarationOrder) {
    const auto list = engine::storedProperties(TfrxMemoView::staticMetaObject);
    QStringList names;
    for (const auto& p : list) names << p.name;
    EXPECT_EQ(names.first(), QStringLiteral("Name"));
    EXPECT_FALSE(names.contains(QStringLiteral("objectName")));
    for (const char* n : {"Left", "Font.Name", "Font.Size", "Font.Style", "Font.Color", "DisplayFormat.Kind",
                          "DisplayFormat.FormatStr", "Frame.Typ", "Text", "HideZeros", "DataSetName", "DataField"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    EXPECT_LT(names.indexOf(QStringLiteral("Left")), names.indexOf(QStringLiteral("DataSetName")));
    EXPECT_LT(names.indexOf(QStringLiteral("DataSetName")), names.indexOf(QStringLiteral("Text")));

    const struct {
        const char* name;
        PropertyKind kind;
    } kinds[] = {{"Text", PropertyKind::String},     {"Left", PropertyKind::Float},
                 {"Rotation", PropertyKind::Integer}, {"WordWrap", PropertyKind::Boolean},
                 {"HAlign", PropertyKind::Enum},      {"Font.Style", PropertyKind::Flags},
                 {"Color", PropertyKind::Color},      {"Font.Color", PropertyKind::Color}};
    for (const auto& k : kinds) EXPECT_EQ(property(list, k.name).kind, k.kind) << k.name;
    EXPECT_EQ(QString::fromLatin1(property(list, "HAlign").enumerator.key(1)), QStringLiteral("haRight"));
}

TEST(StoredProperty, RuntimeStateIsNoStoredProperty) {
    const auto band = engine::storedProperties(TfrxMasterData::staticMetaObject);
    EXPECT_EQ(engine::findStoredProperty(band, u"BlankCells"), nullptr);
    EXPECT_EQ(engine::findStoredProperty(band, u"DataSet"), nullptr);
    EXPECT_NE(engine::findStoredProperty(band, u"AppendBlankCells"), nullptr);
    const auto report = engine::storedProperties(TfrxReport::staticMetaObject);
    EXPECT_EQ(engine::findStoredProperty(report, u"PreviewOptions.Zoom"), nullptr);
    EXPECT_NE(engine::findStoredProperty(report, u"EngineOptions.DoublePass"), nullptr);
}

TEST(StoredProperty, ValuesAreReadAndWrittenAsVariantsAndAsText) {
    TfrxMemoView memo;
    const auto list = engine::storedProperties(TfrxMemoView::staticMetaObject);

    property(list, "Font.Name").write(memo, QStringLiteral("楷体"));
    EXPECT_EQ(memo.Font.Name, QStringLiteral("楷体"));
    property(list, "DisplayFormat.Kind").write(memo, int(frx::fkDateTime));
    EXPECT_EQ(memo.DisplayFormat.Kind, frx::fkDateTime);
    property(list, "Left").write(memo, 12);  // an int where a double goes
    EXPECT_EQ(memo.Left(), 12.0);
    EXPECT_EQ(property(list, "Font.Name").read(memo).toString(), QStringLiteral("楷体"));

    property(list, "Frame.Typ").setText(memo, QStringLiteral("ftTop|ftRight"));
    EXPECT_EQ(memo.Frame.Typ, frx::ftTop | frx::ftRight);
    EXPECT_EQ(property(list, "Frame.Typ").text(memo), QStringLiteral("ftRight|ftTop"));
    property(list, "Color").setText(memo, QStringLiteral("#80ff0000"));
    EXPECT_EQ(memo.Color, QColor(255, 0, 0, 128));
    EXPECT_EQ(property(list, "Color").text(memo), QStringLiteral("#80ff0000"));
    property(list, "Color").setText(memo, QStringLiteral("clNone"));
    EXPECT_FALSE(memo.Color.isValid());
    property(list, "HAlign").setText(memo, QStringLiteral("1"));  // a number of the enumeration
    EXPECT_EQ(memo.HAlign, frx::haRight);
    property(list, "WordWrap").setText(memo, QStringLiteral("false"));
    EXPECT_FALSE(memo.WordWrap);
    property(list, "Left").setText(memo, QStringLiteral("0.1"));
    EXPECT_EQ(property(list, "Left").text(memo), QStringLiteral("0.1"));
}

TEST(StoredProperty, TextsThatAreNoValueFailNamingTheProperty) {
    TfrxMemoView memo;
    const auto list = engine::storedProperties(TfrxMemoView::staticMetaObject);
    const struct {
        const char* name;
        const char* text;
    } bad[] = {{"Left", "12mm"},        {"Left", "nan"},         {"Rotation", "99999999999"},
               {"WordWrap", "maybe"},    {"HAlign", "haMiddle"}, {"HAlign", "17"},
               {"Font.Style", "fsHeavy"}, {"Color", "#12"},      {"Font.Size", ""}};
    for (const auto& b : bad) {
        try {
            property(list, b.name).setText(memo, QString::fromLatin1(b.text));
            ADD_FAILURE() << b.name << "=" << b.text;
        } catch (const jx::Exception& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(b.name))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(memo.Left(), 0);
    EXPECT_TRUE(memo.WordWrap);
}

} // namespace
} // namespace jx::test
