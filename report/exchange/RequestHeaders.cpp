#include "report/exchange/RequestHeaders.h"

#include "platform/core/Exception.h"

#include <algorithm>

namespace jx::exchange {

namespace {

const char* const kHeadersPath = "serviceParameters/headers";

// RFC 9110 token characters: anything else in a name would split or fold the line.
bool isTokenChar(QChar ch) {
    const char16_t c = ch.unicode();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return QStringView(u"!#$%&'*+-.^_`|~").contains(ch);
}

bool isValidName(const QString& name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isTokenChar);
}

bool isValidValue(const QString& value) {
    return std::none_of(value.begin(), value.end(), [](QChar ch) {
        return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch.unicode() == 0;
    });
}

Exception elementError(std::size_t index, const QString& what) {
    return Exception(QStringLiteral("%1 参数的第 %2 个元素%3").arg(QLatin1String(kHeadersPath)).arg(index + 1).arg(what));
}

} // namespace

const HeaderList& fixedRequestHeaders() {
    static const HeaderList headers{
        {QStringLiteral("User-Agent"),
         QStringLiteral("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; "
                        ".NET CLR 3.0.4506.2152; .NET CLR 3.5.30729)")},
        {QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")},
        {QStringLiteral("Connection"), QStringLiteral("Keep-Alive")},
        {QStringLiteral("Cache-Control"), QStringLiteral("no-cache")},
        {QStringLiteral("Accept-Language"), QStringLiteral("zh-cn")},
        {QStringLiteral("Accept"), QStringLiteral("text/html, */*; q=0.01")},
    };
    return headers;
}

HeaderList requestHeaders(const Json& headers) {
    HeaderList result;
    const auto elements = arrayElements(headers, {"serviceParameters", "headers"});
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Json* nameValue = findMember(*elements[i], {"name"});
        if (!nameValue) throw elementError(i, QStringLiteral("缺少 name"));
        const QString name = jsonText(*nameValue);
        if (name == QLatin1String("accept-encoding")) continue;
        const Json* valueValue = findMember(*elements[i], {"value"});
        if (!valueValue) throw elementError(i, QStringLiteral("缺少 value"));
        const QString value = jsonText(*valueValue);
        if (!isValidName(name)) throw elementError(i, QStringLiteral("的请求头名称无效：") + name);
        if (!isValidValue(value)) throw elementError(i, QStringLiteral("的请求头值含有换行符：") + name);

        const auto same = std::find_if(result.begin(), result.end(), [&](const auto& header) {
            return header.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (value.isEmpty()) {
            if (same != result.end()) result.erase(same);
        } else if (same != result.end()) {
            *same = {name, value};
        } else {
            result.emplace_back(name, value);
        }
    }
    return result;
}

} // namespace jx::exchange
