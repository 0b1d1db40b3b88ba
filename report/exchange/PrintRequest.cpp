#include "report/exchange/PrintRequest.h"

#include "platform/core/Exception.h"

namespace jx::exchange {

QString jsonText(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    return QString::fromStdString(value.dump());
}

const Json* findMember(const Json& root, std::initializer_list<const char*> path) {
    const Json* node = &root;
    for (const char* name : path) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(name);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

const Json& requireMember(const Json& root, std::initializer_list<const char*> path) {
    if (const Json* value = findMember(root, path)) return *value;
    throw Exception(QStringLiteral("未传递 %1 参数").arg(pathName(path)));
}

QString requireText(const Json& root, std::initializer_list<const char*> path) {
    return jsonText(requireMember(root, path));
}

QString trimControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

QString pathName(std::initializer_list<const char*> path) {
    QString name;
    for (const char* part : path) {
        if (!name.isEmpty()) name += QLatin1Char('/');
        name += QLatin1String(part);
    }
    return name;
}

} // namespace jx::exchange

namespace jx::exchange {

std::vector<const Json*> arrayElements(const Json& value, std::initializer_list<const char*> path) {
    std::vector<const Json*> elements;
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return elements;
    if (!value.is_array()) throw Exception(QStringLiteral("%1 参数应为数组").arg(pathName(path)));
    elements.reserve(value.size());
    for (const auto& element : value) elements.push_back(&element);
    return elements;
}

} // namespace jx::exchange
