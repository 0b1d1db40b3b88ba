#include "report/sql/EncodeSQL.h"

#include <QByteArray>
#include <gtest/gtest.h>

TEST(EncodeSQLTest, Base64OfTheUtf8BytesInOneLine) {
    EXPECT_EQ(jx::EncodeSQL(QString()), QString());
    EXPECT_EQ(jx::EncodeSQL(QStringLiteral("select 1")), QStringLiteral("c2VsZWN0IDE="));
    EXPECT_EQ(jx::EncodeSQL(QStringLiteral("select * from 客户 where 名称 = '北京'")),
              QStringLiteral("c2VsZWN0ICogZnJvbSDlrqLmiLcgd2hlcmUg5ZCN56ewID0gJ+WMl+S6rCc="));

    // Far beyond one 76-character line: still one line, no byte-order mark.
    const QString longText = QStringLiteral("select '北京', name from customers union all ").repeated(40);
    const QString encoded = jx::EncodeSQL(longText);
    EXPECT_GT(encoded.size(), 2000);
    EXPECT_FALSE(encoded.contains(u'\r'));
    EXPECT_FALSE(encoded.contains(u'\n'));
    const QByteArray decoded = QByteArray::fromBase64(encoded.toLatin1());
    EXPECT_FALSE(decoded.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(decoded), longText);
}
