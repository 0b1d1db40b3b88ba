// db.openDatasetfromSQL: Base64 SQL in, data-set XML out, the sample database never changed.
#include <fstream>
#include <iterator>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {
namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(ReferenceWebServer, SqlReplyDescribesTheColumnsOfATable) {
    const DatasetReply reply = querySql("select * from products order by id");
    EXPECT_EQ(reply.datasets, 1);
    EXPECT_EQ(reply.id, "products");
    EXPECT_EQ(reply.caption, "products");
    EXPECT_FALSE(reply.errmsg);
    ASSERT_EQ(reply.fields.size(), 9u);

    const struct {
        const char* id;
        const char* dt;
        const char* sz;  // nullptr: no sz attribute
        const char* pr;  // nullptr: no pr attribute
    } expected[] = {
        {"id", "integer", nullptr, nullptr},     {"code", "varchar", "20", nullptr}, {"name", "varchar", "40", nullptr},
        {"spec", "varchar", "40", nullptr},      {"unit", "varchar", "4", nullptr},  {"price", "decimal", nullptr, "2"},
        {"weight", "decimal", nullptr, "3"},     {"picture", "varchar", "60", nullptr}, {"thumb", "image", nullptr, nullptr},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        const auto& field = reply.fields[i];
        EXPECT_EQ(field.id, expected[i].id);
        EXPECT_EQ(field.cp, expected[i].id);
        EXPECT_EQ(field.dt, expected[i].dt);
        EXPECT_EQ(field.hasSz, expected[i].sz != nullptr);
        if (expected[i].sz) {
            EXPECT_EQ(field.sz, expected[i].sz);
        }
        EXPECT_EQ(field.hasPr, expected[i].pr != nullptr);
        if (expected[i].pr) {
            EXPECT_EQ(field.pr, expected[i].pr);
        }
    }

    ASSERT_EQ(reply.rows.size(), 5u);
    EXPECT_EQ(reply.rows[0], (std::vector<std::string>{"1", "P-1001", "阿莫西林胶囊", "0.25g×24粒", "盒", "12.5", "0.045",
                                                       "product-1.jpg", "89504E470D0A1A0A"}));
    EXPECT_EQ(reply.rows[2][reply.column("thumb")], "null");    // NULL blob
    EXPECT_EQ(reply.rows[3][reply.column("picture")], "null");  // NULL text
    EXPECT_EQ(reply.rows[3][reply.column("thumb")], "");        // empty blob
    EXPECT_EQ(reply.rows[4][reply.column("thumb")], "00FF7F80");
}

TEST_F(ReferenceWebServer, SqlReplyChoosesTheFieldKindThatKeepsTheValues) {
    const struct {
        const char* sql;
        const char* dt;
        const char* sizeOrPrecision;  // sz for varchar, pr for decimal
        const char* value;
    } cases[] = {
        {"select 42 as v", "integer", "", "42"},
        {"select -2147483648 as v", "integer", "", "-2147483648"},
        {"select 3000000000 as v", "varchar", "10", "3000000000"},  // beyond 32 bits: exact digits
        {"select 1.5 as v", "decimal", "2", "1.5"},
        {"select 0.1234567 as v", "decimal", "6", "0.1234567"},
        {"select credit as v from customers where id = 1", "decimal", "2", "500000"},  // DECIMAL(12,2) holding a whole number
        {"select '中文' as v", "varchar", "2", "中文"},
        {"select char(128512) as v", "varchar", "2", "\xF0\x9F\x98\x80"},  // one character, two UTF-16 units
        {"select '' as v", "varchar", "1", ""},
        {"select null as v", "varchar", "1", "null"},
        {"select x'00ff10' as v", "image", "", "00FF10"},
        {"select total as v from orders where id = 1", "decimal", "2", "1314"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const DatasetReply reply = querySql(c.sql);
        ASSERT_EQ(reply.fields.size(), 1u);
        ASSERT_EQ(reply.rows.size(), 1u);
        const auto& field = reply.fields[0];
        EXPECT_EQ(field.dt, c.dt);
        if (field.dt == "varchar") {
            EXPECT_EQ(field.sz, c.sizeOrPrecision);
        }
        if (field.dt == "decimal") {
            EXPECT_EQ(field.pr, c.sizeOrPrecision);
        }
        EXPECT_EQ(reply.rows[0][0], c.value);
    }

    const DatasetReply longText = querySql("select replace(hex(zeroblob(2500)), '00', '中文') as v");
    ASSERT_EQ(longText.fields.size(), 1u);
    EXPECT_EQ(longText.fields[0].dt, "text");
    EXPECT_EQ(longText.rows.at(0).at(0).size(), 5000u * 3);
}

TEST_F(ReferenceWebServer, SqlReplyKeepsTextExactly) {
    const DatasetReply reply =
        querySql("select 'a<b>&\"c''d' || char(13) || char(10) || 'e' || char(9) || ']]>' as v, "
                 "'x' || char(1) || 'y' as c, name from customers where id = 5");
    ASSERT_EQ(reply.rows.size(), 1u);
    EXPECT_EQ(reply.rows[0][0], "a<b>&\"c'd\r\ne\t]]>");
    EXPECT_EQ(reply.rows[0][1], "x\xEF\xBF\xBDy");  // a character XML cannot carry becomes U+FFFD
    EXPECT_EQ(reply.rows[0][2], "Müller & Söhne GmbH <EU>");
}

TEST_F(ReferenceWebServer, SqlReplyNamesTheDatasetAndKeepsNulls) {
    const std::string joined =
        "select c.name, o.billno, o.total, o.remark from orders o join customers c on c.id = o.customer_id "
        "where c.city = '成都' or c.name = '广州康宁大药房' order by o.id";
    DatasetReply reply = querySql(joined);
    EXPECT_EQ(reply.id, "customers");  // the table of the first column
    ASSERT_EQ(reply.rows.size(), 2u);
    EXPECT_EQ(reply.rows[0], (std::vector<std::string>{"广州康宁大药房", "XS20240305002", "84.96", "客户自提"}));
    EXPECT_EQ(reply.rows[1], (std::vector<std::string>{"成都仁和诊所", "XS20240310003", "null", ""}));

    EXPECT_EQ(querySql("select count(*) as n from orders").id, "data");
    server->setSqlDatasetName("销售单");
    reply = querySql(joined);
    EXPECT_EQ(reply.id, "销售单");
    EXPECT_EQ(reply.caption, "销售单");
    server->setSqlDatasetName("1 bad-name");
    EXPECT_EQ(querySql(joined).id, "_1_bad_name");
    server->setSqlDatasetName({});
    EXPECT_EQ(querySql("select * from order_items").id, "order_items");
}

TEST_F(ReferenceWebServer, SqlErrorsAnswerErrmsg) {
    const struct {
        std::string body;
        std::string part;  // of the message
    } cases[] = {
        {QByteArray("select * from nosuch").toBase64().toStdString(), "no such table: nosuch"},
        {QByteArray("selec 1").toBase64().toStdString(), "syntax error"},
        {QByteArray("   ").toBase64().toStdString(), "empty"},
        {"@@not base64@@", "Base64"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const HttpResult result = httpPost(formUrl("db.openDatasetfromSQL"), c.body);
        EXPECT_EQ(result.status, 200);
        const DatasetReply reply = readDataset(result.body);
        EXPECT_TRUE(reply.wellFormed);
        EXPECT_EQ(reply.datasets, 0);
        ASSERT_TRUE(reply.errmsg) << result.body;
        EXPECT_NE(reply.errmsg->find(c.part), std::string::npos) << *reply.errmsg;
    }
}

TEST_F(ReferenceWebServer, SqlCannotChangeTheSampleOrReachOtherFiles) {
    const auto sample = options().sampleDb;
    const std::string before = fileBytes(sample);
    const std::string other = (workDir() / "other.db").string();
    const std::string statements[] = {
        "DELETE FROM orders",
        "delete from order_items where order_id = 1",
        "UPDATE products SET price = 0",
        "INSERT INTO customers (id, code, name) VALUES (99, 'C099', '新客户')",
        "REPLACE INTO customers (id, code, name) VALUES (1, 'C001', '改名')",
        "DROP TABLE orders",
        "CREATE TABLE t (x)",
        "CREATE TEMP TABLE t (x)",
        "CREATE INDEX i ON orders (salesman)",
        "ALTER TABLE orders ADD COLUMN y",
        "ATTACH DATABASE '" + other + "' AS o",
        "VACUUM INTO '" + other + "'",
        "VACUUM",
        "PRAGMA writable_schema = 1",
        "PRAGMA user_version = 7",
        "BEGIN",
        "select 1; delete from orders",
        "select * from orders; select * from customers",
        "select load_extension('libm')",
        "select fts3_tokenizer('simple')",
    };
    for (const auto& sql : statements) {
        SCOPED_TRACE(sql);
        const HttpResult result = postSql(sql);
        EXPECT_EQ(result.status, 200);
        const DatasetReply reply = readDataset(result.body);
        EXPECT_EQ(reply.datasets, 0) << result.body;
        EXPECT_TRUE(reply.errmsg) << result.body;
    }
    EXPECT_EQ(fileBytes(sample), before);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(querySql("select count(*) as n from orders").rows.at(0).at(0), "5");
    EXPECT_EQ(querySql("select count(*) as n from customers").rows.at(0).at(0), "5");
}

TEST_F(ReferenceWebServer, SqlReadsWithCommonTableExpressionsAndComments) {
    const DatasetReply reply = querySql(
        "-- lines per order\n"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3)\n"
        "select i from n; /* trailing comment */ ");
    EXPECT_FALSE(reply.errmsg);
    ASSERT_EQ(reply.rows.size(), 3u);
    EXPECT_EQ(reply.rows[2][0], "3");
}

} // namespace jx::test
