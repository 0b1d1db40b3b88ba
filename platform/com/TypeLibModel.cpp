#include "platform/com/TypeLibModel.h"

#include "platform/core/Exception.h"

#include <nlohmann/json.hpp>

namespace jx::com::typelib {

namespace {

using nlohmann::json;

QString text(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? QString() : QString::fromStdString(it->get<std::string>());
}

GUID guidOf(const json& j, const char* key) {
    auto g = guidFromString(text(j, key));
    if (!g) throw jx::Exception(QStringLiteral("type library: bad GUID in ") + QString::fromLatin1(key));
    return *g;
}

template <class T>
T number(const json& j, const char* key, T fallback = T{}) {
    auto it = j.find(key);
    return it == j.end() ? fallback : static_cast<T>(it->get<long long>());
}

} // namespace

int LibModel::indexOf(const QString& typeName) const {
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i].name.compare(typeName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const LibModel> readLibModel(const QByteArray& bytes) {
    try {
        const json root = json::from_cbor(bytes.begin(), bytes.end());
        if (number<int>(root, "format") != kFormat) throw jx::Exception(QStringLiteral("type library: unknown format"));
        auto lib = std::make_shared<LibModel>();
        lib->name = text(root, "name");
        lib->help = text(root, "help");
        lib->libid = guidOf(root, "libid");
        lib->major = number<WORD>(root, "major");
        lib->minor = number<WORD>(root, "minor");
        lib->lcid = number<LCID>(root, "lcid");
        lib->syskind = number<SYSKIND>(root, "syskind", SYS_WIN32);
        lib->flags = number<WORD>(root, "flags");
        std::vector<std::vector<std::pair<QString, INT>>> pendingImpls;
        for (const json& t : root.at("types")) {
            TypeModel type;
            type.kind = number<TYPEKIND>(t, "kind");
            type.name = text(t, "name");
            type.guid = guidOf(t, "guid");
            type.flags = number<WORD>(t, "flags");
            type.major = number<WORD>(t, "major");
            type.minor = number<WORD>(t, "minor");
            type.help = text(t, "help");
            type.base = text(t, "base");
            for (const json& f : t.value("funcs", json::array())) {
                FuncModel func;
                func.memid = number<MEMBERID>(f, "memid");
                func.name = text(f, "name");
                func.invkind = number<INVOKEKIND>(f, "invkind", INVOKE_FUNC);
                func.funckind = number<FUNCKIND>(f, "funckind", FUNC_PUREVIRTUAL);
                func.slot = number<int>(f, "slot");
                func.ret = number<VARTYPE>(f, "ret", VT_HRESULT);
                for (const json& p : f.value("params", json::array())) {
                    func.params.push_back({text(p, "name"), number<VARTYPE>(p, "vt"), number<int>(p, "ptr") != 0,
                                           number<USHORT>(p, "flags")});
                }
                type.funcs.push_back(std::move(func));
            }
            std::vector<std::pair<QString, INT>> impls;
            for (const json& i : t.value("impls", json::array())) impls.emplace_back(text(i, "ref"), number<INT>(i, "flags"));
            pendingImpls.push_back(std::move(impls));
            lib->types.push_back(std::move(type));
        }
        for (std::size_t i = 0; i < lib->types.size(); ++i) {
            for (const auto& [ref, flags] : pendingImpls[i]) {
                const int index = lib->indexOf(ref);
                if (index < 0) throw jx::Exception(QStringLiteral("type library: unknown type ") + ref);
                lib->types[i].impls.push_back({index, flags});
            }
        }
        return lib;
    } catch (const nlohmann::json::exception& e) {
        throw jx::Exception(QStringLiteral("type library: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace jx::com::typelib
