#pragma once
// Turns a type library description (JSON of ours) into the compact form the
// runtime loads (TypeLibModel.h), checking it on the way.
//
// Description:
//   { "library": { "name", "libid", "version": "1.0", "lcid", "syskind": "win32", "flags", "help" },
//     "types": [
//       { "interface": NAME, "iid", "version", "flags": ["dual", "oleautomation", ...],
//         "base": "IDispatch" | "IUnknown" | another interface, "help",
//         "members": [ { "id": DISPID, "method" | "propget" | "propput" | "propputref": NAME,
//                        "params": [ [NAME, TYPE, "in" | "out" | "out retval" | "in out" | "in optional"], ... ] } ] },
//       { "dispinterface": NAME, "iid", ..., "members": [...] },
//       { "coclass": NAME, "clsid", "flags": ["cancreate"], "help",
//         "implements": [ [INTERFACE, "default" | "default source" | ""] ] } ] }
//   TYPE: BSTR, int, long, short, byte, boolean, double, float, DATE, CURRENCY,
//   VARIANT, IDispatch, IUnknown, with "*" for a pointer to one.
//   Members of a vtable interface take the slots after those of its base, in
//   the order given; every such member returns HRESULT. Dispinterface
//   members return nothing.
#include <QByteArray>
#include <QString>

namespace jx::com::typelibc {

// Throws jx::Exception naming what is wrong.
QByteArray compile(const QByteArray& description);

// A C++ source that places the bytes in the "jx_typelib" section.
QByteArray sectionSource(const QByteArray& compact, const QString& origin);

} // namespace jx::com::typelibc
