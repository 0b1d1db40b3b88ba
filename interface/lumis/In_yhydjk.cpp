#include "interface/lumis/In_yhydjk.h"

#include <array>
#include <utility>

namespace jx::jxinterface {

QString NormaliseMethodName(const QString& funcname) {
    QString name = funcname;
    for (QChar& c : name)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name[first].unicode() <= 32) ++first;
    while (last > first && name[last - 1].unicode() <= 32) --last;
    return name.mid(first, last - first);
}

std::optional<In_yhydjkMethod> MethodNamed(const QString& normalisedName) {
    static const std::array<std::pair<QStringView, In_yhydjkMethod>, 14> methods{{
        {u"f_interface_sfmx", &In_yhydjk::f_interface_sfmx},
        {u"f_interface_fymx", &In_yhydjk::f_interface_fymx},
        {u"f_interface_fymxyf", &In_yhydjk::f_interface_fymxyf},
        {u"f_interface_jsqr", &In_yhydjk::f_interface_jsqr},
        {u"f_interface_jscx", &In_yhydjk::f_interface_jscx},
        {u"f_interface_tf", &In_yhydjk::f_interface_tf},
        {u"f_interface_ybxsdh", &In_yhydjk::f_interface_ybxsdh},
        {u"f_interface_ybsfmx", &In_yhydjk::f_interface_ybsfmx},
        {u"f_interface_ybfymx", &In_yhydjk::f_interface_ybfymx},
        {u"f_interface_ybfymxyf", &In_yhydjk::f_interface_ybfymxyf},
        {u"f_interface_ypck", &In_yhydjk::f_interface_ypck},
        {u"f_interface_netsales_o", &In_yhydjk::f_interface_netsales_o},
        {u"f_interface_netsales_n", &In_yhydjk::f_interface_netsales_n},
        {u"f_interface_yprk", &In_yhydjk::f_interface_yprk},
    }};
    for (const auto& [name, method] : methods)
        if (name == normalisedName) return method;
    return std::nullopt;
}

} // namespace jx::jxinterface
