// Inherited template files whose parents lead back to themselves.
#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

TEST(Fr3Load, ParentsThatInheritFromEachOtherAreAClearFailure) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("child.fr3", "<inherited ParentReport=\"a.fr3\"/>");
    write("a.fr3", "<inherited ParentReport=\"b.fr3\"/>");
    write("b.fr3", "<inherited ParentReport=\"A.fr3\"/>");
    TfrxReport report(nullptr);
    try {
        report.LoadFromFile(dir.filePath(QStringLiteral("child.fr3")));
        FAIL() << "loaded a cycle";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("a.fr3 → b.fr3 → A.fr3"))) << e.message().toStdString();
    }
}

} // namespace
} // namespace jx::test
