#include "service/requests/RequestParams.h"

#include "platform/core/Exception.h"
#include "report/exchange/PrintRequest.h"

namespace jx::service {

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

bool EqualsFoldedAscii(QStringView text, QStringView lower) {
    if (text.size() != lower.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z') c = char16_t(c + (u'a' - u'A'));
        if (c != lower[i].unicode()) return false;
    }
    return true;
}

} // namespace jx::service
