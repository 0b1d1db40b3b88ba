#pragma once
// The content of a type library as the runtime keeps it: what the build-time
// compiler (typelibc) wrote in its compact form (CBOR), read back.
//
// Compact form, one map:
//   format 1; name, help, libid (braced text), major, minor, lcid, syskind,
//   flags; types: list of maps with kind (TYPEKIND), name, guid, flags
//   (TYPEFLAGS), major, minor, help, base (name of the inherited interface,
//   interfaces only), funcs (memid, name, invkind, funckind, slot (vtable
//   slot, counted from 0 at QueryInterface), ret (VARTYPE), params (name, vt,
//   ptr (1 for a pointer to vt), flags (PARAMFLAG_*))) and impls (coclasses:
//   ref (type name), flags (IMPLTYPEFLAG_*)).
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace jx::com::typelib {

inline constexpr int kFormat = 1;

struct ParamModel {
    QString name;
    VARTYPE vt = VT_EMPTY;
    bool pointer = false;
    USHORT flags = PARAMFLAG_NONE;
};

struct FuncModel {
    MEMBERID memid = 0;
    QString name;
    INVOKEKIND invkind = INVOKE_FUNC;
    FUNCKIND funckind = FUNC_PUREVIRTUAL;
    int slot = 0;
    VARTYPE ret = VT_HRESULT;
    std::vector<ParamModel> params;
};

struct ImplModel {
    int type = -1;  // index in the library
    INT flags = 0;
};

struct TypeModel {
    TYPEKIND kind = TKIND_INTERFACE;
    QString name;
    GUID guid;
    WORD flags = 0;
    WORD major = 0, minor = 0;
    QString help;
    QString base;
    std::vector<FuncModel> funcs;
    std::vector<ImplModel> impls;
};

struct LibModel {
    QString name;
    QString help;
    GUID libid;
    WORD major = 0, minor = 0;
    LCID lcid = 0;
    SYSKIND syskind = SYS_WIN32;
    WORD flags = 0;
    std::vector<TypeModel> types;

    int indexOf(const QString& typeName) const;
};

// Throws jx::Exception for bytes that are not a library of this format.
std::shared_ptr<const LibModel> readLibModel(const QByteArray& bytes);

} // namespace jx::com::typelib
