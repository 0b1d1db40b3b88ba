#include "report/request/PrintRequestJson.h"

#include "platform/core/Exception.h"

namespace jx {

namespace {

const QString kNotJson = QStringLiteral("打印请求不是有效的 JSON：");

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

int JsonNestingDepth(std::string_view utf8, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

RequestJson ParsePrintRequest(const std::string& utf8) {
    if (JsonNestingDepth(utf8) > kMaxRequestNesting)
        throw Exception(kNotJson + QStringLiteral("数组和对象嵌套超过 %1 层").arg(kMaxRequestNesting));
    try {
        return RequestJson::parse(utf8);
    } catch (const nlohmann::json::exception& e) {
        throw Exception(kNotJson + readerReason(e));
    }
}

RequestJson ParsePrintRequest(const QString& text) { return ParsePrintRequest(text.toStdString()); }

} // namespace jx
