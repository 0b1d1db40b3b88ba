#pragma once
// Type libraries: loaded from a library file that carries one (in its
// "jx_typelib" section) or from a type library file of its own, and
// registered under TypeLib\{LIBID}\<major>.<minor> of HKEY_CLASSES_ROOT
// or, for the user, HKEY_CURRENT_USER\Software\Classes. Paths are written
// as they are: Linux paths have no short form.
#include "platform/com/Dispatch.h"

#include <QByteArray>

namespace jx::com {

// Name of the ELF section a library's type library lives in.
inline constexpr char kTypeLibSection[] = "jx_typelib";

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);
// From the bytes of a type library (what the section holds).
HRESULT LoadTypeLibFromBytes(const QByteArray& bytes, ITypeLib** pptlib);
// Through its registration: the win32 path under ...\<major>.<minor>\<lcid>.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib);

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
HRESULT RegisterTypeLibForUser(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind);
HRESULT UnRegisterTypeLibForUser(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                                 SYSKIND syskind);

} // namespace jx::com
