#include "platform/com/typelibc/TypeLibCompiler.h"

#include "platform/com/Dispatch.h"
#include "platform/com/TypeLibModel.h"
#include "platform/core/Exception.h"

#include <QSet>
#include <algorithm>
#include <QStringList>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace jx::com::typelibc {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const QString& what) { throw jx::Exception(what); }

QString str(const json& j, const char* key, bool required = true) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        if (required) fail(QStringLiteral("missing text \"%1\"").arg(QString::fromLatin1(key)));
        return {};
    }
    return QString::fromStdString(it->get<std::string>());
}

std::string checkedGuid(const json& j, const char* key) {
    const QString text = str(j, key);
    if (!guidFromString(text)) fail(QStringLiteral("\"%1\" is not a braced GUID: %2").arg(QString::fromLatin1(key), text));
    return guidToString(*guidFromString(text)).toStdString();
}

std::pair<int, int> version(const json& j) {
    const QString text = str(j, "version", false);
    if (text.isEmpty()) return {0, 0};
    const QStringList parts = text.split(u'.');
    bool ok1 = false, ok2 = false;
    const int major = parts.value(0).toInt(&ok1), minor = parts.value(1).toInt(&ok2);
    if (parts.size() != 2 || !ok1 || !ok2) fail(QStringLiteral("bad version ") + text);
    return {major, minor};
}

int typeFlags(const json& j) {
    static const std::map<std::string, int> names = {
        {"appobject", TYPEFLAG_FAPPOBJECT}, {"cancreate", TYPEFLAG_FCANCREATE}, {"licensed", TYPEFLAG_FLICENSED},
        {"hidden", TYPEFLAG_FHIDDEN}, {"control", TYPEFLAG_FCONTROL}, {"dual", TYPEFLAG_FDUAL},
        {"nonextensible", TYPEFLAG_FNONEXTENSIBLE}, {"oleautomation", TYPEFLAG_FOLEAUTOMATION},
        {"restricted", TYPEFLAG_FRESTRICTED}, {"aggregatable", TYPEFLAG_FAGGREGATABLE},
        {"replaceable", TYPEFLAG_FREPLACEABLE}, {"dispatchable", TYPEFLAG_FDISPATCHABLE}};
    int flags = 0;
    for (const json& f : j.value("flags", json::array())) {
        auto it = names.find(f.get<std::string>());
        if (it == names.end()) fail(QStringLiteral("unknown type flag ") + QString::fromStdString(f.get<std::string>()));
        flags |= it->second;
    }
    return flags;
}

std::pair<VARTYPE, bool> parseType(QString text) {
    static const std::map<QString, VARTYPE> names = {
        {QStringLiteral("BSTR"), VT_BSTR},       {QStringLiteral("int"), VT_INT},
        {QStringLiteral("long"), VT_I4},         {QStringLiteral("short"), VT_I2},
        {QStringLiteral("byte"), VT_UI1},        {QStringLiteral("boolean"), VT_BOOL},
        {QStringLiteral("VARIANT_BOOL"), VT_BOOL}, {QStringLiteral("double"), VT_R8},
        {QStringLiteral("float"), VT_R4},        {QStringLiteral("DATE"), VT_DATE},
        {QStringLiteral("CURRENCY"), VT_CY},     {QStringLiteral("VARIANT"), VT_VARIANT},
        {QStringLiteral("IDispatch"), VT_DISPATCH}, {QStringLiteral("IUnknown"), VT_UNKNOWN}};
    text = text.trimmed();
    int stars = 0;
    while (text.endsWith(u'*')) {
        ++stars;
        text.chop(1);
        text = text.trimmed();
    }
    auto it = names.find(text);
    if (it == names.end()) fail(QStringLiteral("unknown type ") + text);
    // An interface travels as a pointer already: "IDispatch*" is the value,
    // "IDispatch**" a pointer to one.
    if (it->second == VT_DISPATCH || it->second == VT_UNKNOWN) stars = std::max(0, stars - 1);
    if (stars > 1) fail(QStringLiteral("a pointer to a pointer: ") + text);
    const bool pointer = stars == 1;
    return {it->second, pointer};
}

USHORT paramFlags(const QString& text) {
    USHORT flags = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"in") flags |= PARAMFLAG_FIN;
        else if (word == u"out") flags |= PARAMFLAG_FOUT;
        else if (word == u"retval") flags |= PARAMFLAG_FRETVAL;
        else if (word == u"optional") flags |= PARAMFLAG_FOPT;
        else if (word == u"lcid") flags |= PARAMFLAG_FLCID;
        else fail(QStringLiteral("unknown parameter flag ") + word);
    }
    return flags;
}

struct Kind {
    const char* key;
    INVOKEKIND invkind;
};
constexpr Kind kMemberKinds[] = {{"method", INVOKE_FUNC},
                                 {"propget", INVOKE_PROPERTYGET},
                                 {"propput", INVOKE_PROPERTYPUT},
                                 {"propputref", INVOKE_PROPERTYPUTREF}};

json compileMembers(const json& type, const QString& typeName, bool dispatchOnly, int firstSlot) {
    json funcs = json::array();
    std::set<std::pair<int, int>> seenIds;
    std::map<QString, std::pair<int, int>> nameIds;  // folded name -> (id, kinds seen)
    int slot = firstSlot;
    for (const json& m : type.value("members", json::array())) {
        const Kind* kind = nullptr;
        for (const Kind& k : kMemberKinds)
            if (m.contains(k.key)) kind = &k;
        if (!kind) fail(typeName + QStringLiteral(": a member without method/propget/propput"));
        const QString name = str(m, kind->key);
        if (!m.contains("id") || !m["id"].is_number_integer()) fail(typeName + u'.' + name + QStringLiteral(": no id"));
        const int id = m["id"].get<int>();
        if (!seenIds.insert({id, kind->invkind}).second)
            fail(typeName + u'.' + name + QStringLiteral(": DISPID %1 used twice").arg(id));
        auto [it, fresh] = nameIds.emplace(name.toCaseFolded(), std::pair{id, 0});
        if (it->second.first != id || (it->second.second & kind->invkind))
            fail(typeName + u'.' + name + QStringLiteral(": name used twice"));
        it->second.second |= kind->invkind;

        json params = json::array();
        const json& list = m.value("params", json::array());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            if (!p.is_array() || p.size() < 2 || p.size() > 3) fail(typeName + u'.' + name + QStringLiteral(": bad parameter"));
            const auto [vt, pointer] = parseType(QString::fromStdString(p[1].get<std::string>()));
            const USHORT flags = paramFlags(p.size() == 3 ? QString::fromStdString(p[2].get<std::string>()) : QStringLiteral("in"));
            if (flags & PARAMFLAG_FRETVAL) {
                if (i + 1 != list.size() || !pointer || !(flags & PARAMFLAG_FOUT) || dispatchOnly)
                    fail(typeName + u'.' + name + QStringLiteral(": a retval parameter is the last, an out pointer"));
            }
            if ((flags & PARAMFLAG_FOUT) && !pointer) fail(typeName + u'.' + name + QStringLiteral(": an out parameter is a pointer"));
            params.push_back({{"name", p[0].get<std::string>()}, {"vt", vt}, {"ptr", pointer ? 1 : 0}, {"flags", flags}});
        }
        json f = {{"memid", id}, {"name", name.toStdString()}, {"invkind", kind->invkind}, {"params", params}};
        if (dispatchOnly) {
            f["funckind"] = FUNC_DISPATCH;
            f["slot"] = 0;
            f["ret"] = VT_VOID;
        } else {
            f["funckind"] = FUNC_PUREVIRTUAL;
            f["slot"] = slot++;
            f["ret"] = VT_HRESULT;
        }
        funcs.push_back(f);
    }
    return funcs;
}

} // namespace

QByteArray compile(const QByteArray& description) {
    json root;
    try {
        root = json::parse(description.begin(), description.end());
    } catch (const json::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    try {
        const json& lib = root.at("library");
        json out;
        out["format"] = typelib::kFormat;
        out["name"] = str(lib, "name").toStdString();
        out["help"] = str(lib, "help", false).toStdString();
        out["libid"] = checkedGuid(lib, "libid");
        const auto [major, minor] = version(lib);
        out["major"] = major;
        out["minor"] = minor;
        out["lcid"] = lib.value("lcid", 0);
        const QString sys = str(lib, "syskind", false);
        out["syskind"] = sys == u"win64" ? SYS_WIN64 : SYS_WIN32;
        out["flags"] = lib.value("flags", 0);

        json types = json::array();
        std::set<std::string> guids{out["libid"].get<std::string>()};
        std::map<QString, int> slotsAfter = {{QStringLiteral("IUnknown"), 3}, {QStringLiteral("IDispatch"), 7}};
        QSet<QString> names;
        for (const json& t : root.at("types")) {
            json type;
            QString name;
            if (t.contains("interface") || t.contains("dispinterface")) {
                const bool dispatchOnly = t.contains("dispinterface");
                name = str(t, dispatchOnly ? "dispinterface" : "interface");
                type["kind"] = TKIND_DISPATCH;
                type["guid"] = checkedGuid(t, "iid");
                int flags = typeFlags(t);
                if (dispatchOnly) flags |= TYPEFLAG_FDISPATCHABLE;
                type["flags"] = flags;
                QString base = dispatchOnly ? QStringLiteral("IDispatch") : str(t, "base");
                if (!slotsAfter.count(base)) fail(name + QStringLiteral(": unknown base ") + base);
                if (!dispatchOnly && !(flags & TYPEFLAG_FDUAL) && base != u"IDispatch") type["kind"] = TKIND_INTERFACE;
                if (!dispatchOnly && !(flags & TYPEFLAG_FDUAL) && base == u"IUnknown") type["kind"] = TKIND_INTERFACE;
                type["base"] = base.toStdString();
                type["funcs"] = compileMembers(t, name, dispatchOnly, slotsAfter[base]);
                slotsAfter[name] = slotsAfter[base] + static_cast<int>(type["funcs"].size());
            } else if (t.contains("coclass")) {
                name = str(t, "coclass");
                type["kind"] = TKIND_COCLASS;
                type["guid"] = checkedGuid(t, "clsid");
                type["flags"] = typeFlags(t);
                json impls = json::array();
                bool haveDefault = false;
                for (const json& i : t.value("implements", json::array())) {
                    const QString ref = QString::fromStdString(i.at(0).get<std::string>());
                    if (!names.contains(ref)) fail(name + QStringLiteral(": implements an unknown type ") + ref);
                    int flags = 0;
                    const QString words = i.size() > 1 ? QString::fromStdString(i[1].get<std::string>()) : QString();
                    for (const QString& w : words.split(u' ', Qt::SkipEmptyParts)) {
                        if (w == u"default") flags |= IMPLTYPEFLAG_FDEFAULT;
                        else if (w == u"source") flags |= IMPLTYPEFLAG_FSOURCE;
                        else if (w == u"restricted") flags |= IMPLTYPEFLAG_FRESTRICTED;
                        else fail(name + QStringLiteral(": unknown flag ") + w);
                    }
                    if (flags == IMPLTYPEFLAG_FDEFAULT) haveDefault = true;
                    impls.push_back({{"ref", ref.toStdString()}, {"flags", flags}});
                }
                if (!haveDefault) fail(name + QStringLiteral(": no default interface"));
                type["impls"] = impls;
            } else {
                fail(QStringLiteral("a type that is neither interface, dispinterface nor coclass"));
            }
            if (names.contains(name)) fail(QStringLiteral("type name used twice: ") + name);
            names.insert(name);
            if (!guids.insert(type["guid"].get<std::string>()).second)
                fail(name + QStringLiteral(": GUID used twice"));
            type["name"] = name.toStdString();
            const auto [tmajor, tminor] = version(t);
            type["major"] = tmajor;
            type["minor"] = tminor;
            type["help"] = str(t, "help", false).toStdString();
            types.push_back(type);
        }
        out["types"] = types;
        const std::vector<std::uint8_t> bytes = json::to_cbor(out);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } catch (const json::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

QByteArray sectionSource(const QByteArray& compact, const QString& origin) {
    QByteArray out = "// Generated from " + origin.toUtf8() +
                     " by typelibc: the type library in the section LoadTypeLib reads.\n"
                     "__attribute__((section(\"jx_typelib\"), used, aligned(1)))\n"
                     "extern const unsigned char jx_typelib_bytes[] = {";
    for (qsizetype i = 0; i < compact.size(); ++i) {
        if (i % 16 == 0) out += "\n   ";
        out += ' ' + QByteArray::number(static_cast<unsigned char>(compact[i])) + ',';
    }
    out += "\n};\n";
    return out;
}

} // namespace jx::com::typelibc
