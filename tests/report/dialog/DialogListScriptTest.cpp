// A dialog page whose OnShow script fills its combo and list boxes through
// their Items: the form shows the items, the user's choice reaches the
// printed memos, which a script writes line by line.
#include "DialogAnswers.h"
#include "PreparedTexts.h"

#include "report/engine/TfrxReport.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

QStringList itemsOf(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

TEST(DialogListScript, ItemsFilledByTheScriptAreShownAndTheChoicePrinted) {
    TfrxReport report(nullptr);
    report.LoadFromFile(QDir(QStringLiteral(JX_DIALOG_FIXTURES)).filePath(QStringLiteral("cities.fr3")));
    QStringList cities, ways;
    QString shownCity;
    bool answered = false;
    DialogAnswers answers({[&](QWidget& form) {
        auto* combo = DialogAnswers::Control<QComboBox>(form, QStringLiteral("ComboBox1"));
        auto* list = DialogAnswers::Control<QListWidget>(form, QStringLiteral("ListBox1"));
        auto* ok = DialogAnswers::Control<QPushButton>(form, QStringLiteral("BtnOk"));
        if (!combo || !list || !ok) return;
        cities = itemsOf(*combo);
        ways = itemsOf(*list);
        shownCity = combo->currentText();
        combo->setCurrentIndex(2);
        list->setCurrentRow(1);
        answered = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    }});
    const bool prepared = report.PrepareReport();

    ASSERT_TRUE(answered) << "the form had not the controls of the template";
    ASSERT_TRUE(prepared);
    EXPECT_EQ(cities, (QStringList{QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州")}));
    EXPECT_EQ(ways, (QStringList{QStringLiteral("快递"), QStringLiteral("自提")}));
    EXPECT_EQ(shownCity, QStringLiteral("北京"));
    EXPECT_EQ(textsOf(report, QStringLiteral("CityMemo")), QStringList{QStringLiteral("城市：广州\r\n共3项")});
    EXPECT_EQ(textsOf(report, QStringLiteral("ChoiceMemo")), QStringList{QStringLiteral("自提/1")});
}

} // namespace
} // namespace jx::test
