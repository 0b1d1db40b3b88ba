// The bridge's one request, as both script sides send it.
#include "platform/activex/ScriptObjects.h"
#include "tests/platform/activex/ProbeRegistration.h"

#include "platform/com/Guid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

using activex::Callers;
using activex::ScriptObjects;

class ScriptObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProbeServer(); }

    QJsonObject ask(const QJsonObject& request) { return objects_.answer(request); }
    static QString failure(const QJsonObject& answer) {
        return answer.value(QStringLiteral("ok")).toBool() ? QString() : answer.value(QStringLiteral("message")).toString();
    }
    qint64 create() {
        const QJsonObject answer = ask({{"op", "create"}, {"progid", "JxTest.Probe"}});
        return answer.value(QStringLiteral("value")).toObject().value(QStringLiteral("id")).toInteger();
    }

    RegistrySandbox registry_;
    ScriptObjects objects_{Callers::Untrusted, nullptr};
};

TEST_F(ScriptObjectsTest, ClassIdsAsPagesWriteThem) {
    const QString clsid = com::guidToString(probe::CLSID_JxProbe);
    const struct {
        QString classid;
        bool made;
    } cases[] = {
        {QStringLiteral("clsid:") + clsid, true},
        {QStringLiteral("CLSID:") + clsid.mid(1, 36), true},
        {QStringLiteral(" clsid: ") + clsid.toLower() + QStringLiteral(" "), true},
        {clsid, false},
        {QStringLiteral("clsid:{not-a-guid}"), false},
        {QStringLiteral("clsid:") + com::guidToString(probe::kLibId), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classid.toStdString());
        const QJsonObject answer = ask({{"op", "create"}, {"classid", c.classid}});
        EXPECT_EQ(failure(answer), c.made ? QString() : QStringLiteral("Automation server can't create object"));
    }
}

TEST_F(ScriptObjectsTest, DescriptionListsMembersAndEvents) {
    const QJsonObject answer = ask({{"op", "create"}, {"progid", "jxtest.probe"}});
    QStringList members;
    for (const QJsonValue& m : answer.value(QStringLiteral("value")).toObject().value(QStringLiteral("members")).toArray())
        members << m.toObject().value(QStringLiteral("name")).toString() + QLatin1Char(':') +
                       m.toObject().value(QStringLiteral("kind")).toString();
    EXPECT_EQ(members, QStringList({"Text:property", "Add:method", "Fire:method", "FireLater:method", "Fail:method",
                                    "Calls:property", "FireFromThread:method", "Pause:method", "FireKinds:method",
                                    "FireTexts:method", "FireTextsFromThread:method", "TextRuns:property",
                                    "OnMessage:event", "OnValues:event"}));
}

TEST_F(ScriptObjectsTest, ReleasedObjectsAndBadRequestsAreRefused) {
    const qint64 id = create();
    EXPECT_EQ(ask({{"op", "call"}, {"id", double(id)}, {"name", "add"}, {"args", QJsonArray{1, 2}}}).value("value").toInt(), 3);
    EXPECT_EQ(failure(ask({{"op", "release"}, {"id", double(id)}})), QString());
    EXPECT_EQ(objects_.count(), 0u);
    EXPECT_EQ(failure(ask({{"op", "call"}, {"id", double(id)}, {"name", "Add"}, {"args", QJsonArray{1, 2}}})),
              QStringLiteral("The object invoked has disconnected from its clients."));

    const qint64 other = create();
    EXPECT_FALSE(failure(ask({{"op", "unknown"}, {"id", double(other)}, {"name", "Add"}})).isEmpty());
    EXPECT_EQ(failure(ask({{"op", "get"}, {"id", double(other)}, {"name", "OnMessage"}})),
              QStringLiteral("Object doesn't support this property or method"));
    const QJsonObject reply = QJsonDocument::fromJson(objects_.answer(QStringLiteral("not json")).toUtf8()).object();
    EXPECT_EQ(failure(reply), QStringLiteral("Invalid request"));
}

} // namespace
} // namespace jx::test
