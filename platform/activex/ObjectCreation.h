#pragma once
// Making the object a script asks for, by ProgID (new ActiveXObject) or by
// "clsid:{...}" (an <object> element). A host that runs untrusted scripts
// (web pages) uses only objects that declare themselves safe for untrusted
// callers, and switches that option on, as the old browser did.
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <QString>

namespace jx::activex {

enum class Callers {
    Trusted,    // local script files
    Untrusted,  // web pages
};

struct CreatedObject {
    com::ComPtr<com::IDispatch> dispatch;
    com::CLSID clsid{};
};

// Throws ScriptError (kCannotCreateObject) when the class is unknown, cannot
// be made, offers no IDispatch or is not safe for the callers.
CreatedObject CreateByProgId(const QString& progId, Callers callers);
CreatedObject CreateByClassId(const QString& classId, Callers callers);

} // namespace jx::activex
