/*
 * Checks what constructing a TJxReport needs and what it starts with. A designer must exist and
 * the owner must be non-null. A refused construction throws jx::Exception and adds no child to the
 * owner. A new report selects PascalScript, holds an empty request and an empty schema, hooks the
 * designer's save event, and owns a QVXMLDataSets that points back to it. A replacement it adopts
 * is pointed back the same way, and a null one is refused.
 */
#include "platform/core/Exception.h"
#include "report/JxReport.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "report/engine/TfrxDesigner.h"

#include <QObject>
#include <QPointer>
#include <gtest/gtest.h>

TEST(TJxReportConstruction, NeedsAnOwnerAndTheGlobalDesigner) {
    QObject owner;
    ASSERT_EQ(TfrxDesigner::global(), nullptr);
    // No designer exists yet, so construction fails even with a valid owner.
    EXPECT_THROW(TJxReport report(&owner), jx::Exception);
    EXPECT_TRUE(owner.children().isEmpty());

    TfrxDesigner designer;
    EXPECT_THROW(TJxReport report(nullptr), jx::Exception);
    TJxReport report(&owner);
    EXPECT_EQ(report.parent(), &owner);
}

TEST(TJxReportConstruction, StartsWithPascalScriptAnEmptyRequestAndItsOwnDataSets) {
    QObject owner;
    TfrxDesigner designer;
    EXPECT_FALSE(designer.OnSaveReport);
    TJxReport report(&owner);

    EXPECT_EQ(report.ScriptLanguage, QStringLiteral("PascalScript"));
    EXPECT_TRUE(designer.OnSaveReport);
    EXPECT_EQ(report.JSON(), nlohmann::ordered_json::object());
    EXPECT_TRUE(report.DataJSON().isEmpty());
    EXPECT_TRUE(report.SchemaStr().isEmpty());
    EXPECT_EQ(report.QVXMLDataSets().JxReportObj(), &report);

    auto replacement = std::make_unique<TQVXMLDataSets>();
    TQVXMLDataSets* adopted = replacement.get();
    report.setQVXMLDataSets(std::move(replacement));
    EXPECT_EQ(&report.QVXMLDataSets(), adopted);
    EXPECT_EQ(adopted->JxReportObj(), &report);
    EXPECT_THROW(report.setQVXMLDataSets(nullptr), jx::Exception);
}

TEST(TJxReportConstruction, LangidIsAlwaysChn) {
    QObject owner;
    TfrxDesigner designer;
    TJxReport report(&owner);
    EXPECT_EQ(report.langid(), QStringLiteral("CHN"));
    report.setLangid(QStringLiteral("ENG"));
    EXPECT_EQ(report.langid(), QStringLiteral("CHN"));
}
