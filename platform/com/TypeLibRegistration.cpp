// Type-library registration: TypeLib\{LIBID}\<major>.<minor> with the
// library's name, FLAGS, HELPDIR and <lcid>\win32 (the file), and
// Interface\{IID} for each interface it describes, under
// HKEY_CLASSES_ROOT or HKEY_CURRENT_USER\Software\Classes.
#include "platform/com/TypeLib.h"

#include "platform/com/ComPtr.h"
#include "platform/core/Exception.h"
#include "platform/registry/Registry.h"

namespace jx::com {

namespace {

// Marshalling of automation interfaces; kept so the keys read as usual.
const QString kOleAutomationProxy = QStringLiteral("{00020424-0000-0000-C000-000000000046}");

struct ClassesRoot {
    HKEY root;
    QString prefix;
};

ClassesRoot classesRoot(bool forUser) {
    if (forUser) return {HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\")};
    return {HKEY_CLASSES_ROOT, QString()};
}

QString versionText(WORD major, WORD minor) {
    return QString::number(major, 16) + u'.' + QString::number(minor, 16);
}

QString syskindText(SYSKIND kind) {
    switch (kind) {
    case SYS_WIN16: return QStringLiteral("win16");
    case SYS_MAC: return QStringLiteral("mac");
    case SYS_WIN64: return QStringLiteral("win64");
    default: return QStringLiteral("win32");
    }
}

struct Attr {
    ITypeLib* lib;
    TLIBATTR* attr = nullptr;
    explicit Attr(ITypeLib* l) : lib(l) { lib->GetLibAttr(&attr); }
    ~Attr() {
        if (attr) lib->ReleaseTLibAttr(attr);
    }
};

// The IIDs and names of the interfaces a library describes.
std::vector<std::pair<GUID, QString>> interfacesOf(ITypeLib* lib) {
    std::vector<std::pair<GUID, QString>> result;
    for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
        TYPEKIND kind;
        if (FAILED(lib->GetTypeInfoType(i, &kind)) || (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH)) continue;
        ComPtr<ITypeInfo> info;
        if (FAILED(lib->GetTypeInfo(i, info.out()))) continue;
        TYPEATTR* a = nullptr;
        if (FAILED(info->GetTypeAttr(&a))) continue;
        const GUID iid = a->guid;
        info->ReleaseTypeAttr(a);
        Bstr name;
        info->GetDocumentation(MEMBERID_NIL, name.out(), nullptr, nullptr, nullptr);
        result.emplace_back(iid, name.toQString());
    }
    return result;
}

void writeDefault(TRegistry& reg, const QString& key, const QString& value) {
    if (!reg.OpenKey(QLatin1Char('\\') + key, true)) throw jx::Exception(QStringLiteral("cannot open ") + key);
    reg.WriteString(QString(), value);
    reg.CloseKey();
}

HRESULT registerLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir, bool forUser) {
    if (!ptlib || !szFullPath) return E_INVALIDARG;
    Attr attr(ptlib);
    if (!attr.attr) return E_FAIL;
    const ClassesRoot where = classesRoot(forUser);
    const QString libid = guidToString(attr.attr->guid);
    const QString base = where.prefix + QStringLiteral("TypeLib\\") + libid + u'\\' +
                         versionText(attr.attr->wMajorVerNum, attr.attr->wMinorVerNum);
    Bstr name, doc;
    ptlib->GetDocumentation(-1, name.out(), doc.out(), nullptr, nullptr);
    try {
        TRegistry reg(KEY_ALL_ACCESS);
        reg.SetRootKey(where.root);
        writeDefault(reg, base, doc.length() ? doc.toQString() : name.toQString());
        writeDefault(reg, base + QStringLiteral("\\FLAGS"), QString::number(attr.attr->wLibFlags));
        writeDefault(reg, base + QStringLiteral("\\HELPDIR"), szHelpDir ? fromOleString(szHelpDir) : QString());
        writeDefault(reg, base + u'\\' + QString::number(attr.attr->lcid, 16) + u'\\' + syskindText(attr.attr->syskind),
                     fromOleString(szFullPath));
        for (const auto& [iid, interfaceName] : interfacesOf(ptlib)) {
            const QString key = where.prefix + QStringLiteral("Interface\\") + guidToString(iid);
            writeDefault(reg, key, interfaceName);
            writeDefault(reg, key + QStringLiteral("\\ProxyStubClsid"), kOleAutomationProxy);
            writeDefault(reg, key + QStringLiteral("\\ProxyStubClsid32"), kOleAutomationProxy);
            writeDefault(reg, key + QStringLiteral("\\TypeLib"), libid);
            if (!reg.OpenKey(QLatin1Char('\\') + key + QStringLiteral("\\TypeLib"), false)) return TYPE_E_REGISTRYACCESS;
            reg.WriteString(QStringLiteral("Version"), versionText(attr.attr->wMajorVerNum, attr.attr->wMinorVerNum));
            reg.CloseKey();
        }
        return S_OK;
    } catch (const jx::Exception&) {
        return TYPE_E_REGISTRYACCESS;
    }
}

HRESULT unregisterLib(REFGUID libID, WORD major, WORD minor, LCID lcid, SYSKIND syskind, bool forUser) {
    const ClassesRoot where = classesRoot(forUser);
    const QString libKey = where.prefix + QStringLiteral("TypeLib\\") + guidToString(libID);
    const QString versionKey = libKey + u'\\' + versionText(major, minor);
    const QString lcidKey = versionKey + u'\\' + QString::number(lcid, 16);
    const QString fileKey = lcidKey + u'\\' + syskindText(syskind);
    try {
        TRegistry reg(KEY_ALL_ACCESS);
        reg.SetRootKey(where.root);
        if (!reg.OpenKey(QLatin1Char('\\') + fileKey, false)) return TYPE_E_REGISTRYACCESS;
        const QString file = reg.ReadString(QString());
        reg.CloseKey();

        // The interfaces it described, from the file while it is still there.
        ComPtr<ITypeLib> lib;
        if (SUCCEEDED(LoadTypeLib(oleText(file), lib.out()))) {
            for (const auto& iid : interfacesOf(lib.get())) {
                const QString key = where.prefix + QStringLiteral("Interface\\") + guidToString(iid.first);
                if (reg.OpenKeyReadOnly(QLatin1Char('\\') + key + QStringLiteral("\\TypeLib"))) {
                    const bool ours = reg.ReadString(QString()).compare(guidToString(libID), Qt::CaseInsensitive) == 0;
                    reg.CloseKey();
                    if (ours && !reg.DeleteKey(QLatin1Char('\\') + key)) return TYPE_E_REGISTRYACCESS;
                }
            }
        }
        if (!reg.DeleteKey(QLatin1Char('\\') + fileKey)) return TYPE_E_REGISTRYACCESS;
        auto removeWhenEmpty = [&](const QString& key) {
            if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + key)) return true;
            const bool empty = !reg.HasSubKeys();
            reg.CloseKey();
            return !empty || reg.DeleteKey(QLatin1Char('\\') + key);
        };
        if (!removeWhenEmpty(lcidKey)) return TYPE_E_REGISTRYACCESS;
        // A version without another locale goes with its FLAGS and HELPDIR.
        if (reg.OpenKeyReadOnly(QLatin1Char('\\') + versionKey)) {
            bool otherLocale = false;
            for (const QString& sub : reg.GetKeyNames())
                if (sub.compare(u"FLAGS", Qt::CaseInsensitive) != 0 && sub.compare(u"HELPDIR", Qt::CaseInsensitive) != 0)
                    otherLocale = true;
            reg.CloseKey();
            if (!otherLocale && !reg.DeleteKey(QLatin1Char('\\') + versionKey)) return TYPE_E_REGISTRYACCESS;
        }
        if (!removeWhenEmpty(libKey)) return TYPE_E_REGISTRYACCESS;
        return S_OK;
    } catch (const jx::Exception&) {
        return TYPE_E_REGISTRYACCESS;
    }
}

} // namespace

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    return registerLib(ptlib, szFullPath, szHelpDir, false);
}

HRESULT RegisterTypeLibForUser(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    return registerLib(ptlib, szFullPath, szHelpDir, true);
}

HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind) {
    return unregisterLib(libID, wVerMajor, wVerMinor, lcid, syskind, false);
}

HRESULT UnRegisterTypeLibForUser(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind) {
    return unregisterLib(libID, wVerMajor, wVerMinor, lcid, syskind, true);
}

HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib) {
    if (!pptlib) return E_INVALIDARG;
    *pptlib = nullptr;
    for (bool forUser : {true, false}) {
        const ClassesRoot where = classesRoot(forUser);
        TRegistry reg(KEY_READ);
        reg.SetRootKey(where.root);
        const QString key = where.prefix + QStringLiteral("TypeLib\\") + guidToString(rguid) + u'\\' +
                            versionText(wVerMajor, wVerMinor) + u'\\' + QString::number(lcid, 16) +
                            QStringLiteral("\\win32");
        if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + key)) continue;
        const QString file = reg.ReadString(QString());
        return LoadTypeLib(oleText(file), pptlib);
    }
    return TYPE_E_LIBNOTREGISTERED;
}

} // namespace jx::com
