// Component names of memory tables.
#include "tests/support/QtPrinters.h"
#include "report/engine/data/ComponentName.h"

#include <gtest/gtest.h>

namespace {

TEST(ComponentName, AcceptsLettersOfAnyScriptDigitsAndUnderscores) {
    const QString accepted[] = {
        QString(),       QStringLiteral("Main"),   QStringLiteral("_x1"),   QStringLiteral("订单明细"),
        QStringLiteral("Ωmega_2"), QStringLiteral("a٣"),  // Arabic-Indic digit three is a decimal digit
        QString::fromUcs4(U"\U00020000abc"),  // CJK letter outside the basic plane
    };
    for (const QString& name : accepted) EXPECT_TRUE(jx::data::isValidComponentName(name)) << name.toStdString();
}

TEST(ComponentName, RefusesBlanksHyphensPointsAndLeadingDigits) {
    const QString refused[] = {
        QStringLiteral(" "),      QStringLiteral("a b"), QStringLiteral("a-b"), QStringLiteral("a.b"),
        QStringLiteral("1abc"),   QStringLiteral("٣a"),  QStringLiteral("a²"),   // superscript two is no decimal digit
        QStringLiteral("a\u3000"), QString(QChar(0xD800)),  // ideographic space, lone surrogate
    };
    for (const QString& name : refused) {
        EXPECT_FALSE(jx::data::isValidComponentName(name)) << name.toStdString();
    }
}

} // namespace
