#include "service/requests/RequestParams.h"

#include "platform/core/Exception.h"
#include "report/exchange/PrintRequest.h"

namespace jx::service {

namespace {

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax
// error ...; last read: '...'" without the exception id and the piece read.
QString readerReason(const nlohmann::json::exception& e) {
    QString reason = QString::fromUtf8(e.what());
    if (reason.startsWith(QLatin1Char('['))) {
        const qsizetype end = reason.indexOf(QLatin1String("] "));
        if (end >= 0) reason = reason.mid(end + 2);
    }
    const qsizetype lastRead = reason.indexOf(QLatin1String("; last read:"));
    if (lastRead >= 0) reason.truncate(lastRead);
    return reason;
}

} // namespace

RequestJson ParsePrintRequest(const QString& text) {
    try {
        return RequestJson::parse(text.toStdString());
    } catch (const nlohmann::json::exception& e) {
        throw Exception(QStringLiteral("打印请求不是有效的 JSON：") + readerReason(e));
    }
}

QString ReadRequiredParam(const RequestJson& json, const QString& name) {
    const std::string key = name.toStdString();
    const RequestJson* member = exchange::findMember(json, {key.c_str()});
    if (!member) throw Exception(QStringLiteral("未传递 ") + name + QStringLiteral(" 参数"));
    const QString value = exchange::jsonText(*member);
    if (value.isEmpty()) throw Exception(QStringLiteral("未传递有效的 ") + name + QStringLiteral(" 参数"));
    return value;
}

QString FoldAsciiLower(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

} // namespace jx::service
