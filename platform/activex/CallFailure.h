#pragma once
// What a script sees when a call into an object fails: an error whose
// message is the object's own description of the failure when it left one,
// else the script host's text for the code.
#include "platform/com/Dispatch.h"
#include "platform/core/Exception.h"

namespace jx::activex {

class ScriptError : public Exception {
public:
    using Exception::Exception;
};

// The script host's texts.
inline const QString kCannotCreateObject = QStringLiteral("Automation server can't create object");
inline const QString kNoSuchMember = QStringLiteral("Object doesn't support this property or method");

// The message for a failed Invoke (or any failed call when `info` is null):
// the EXCEPINFO's description, else the thread's error information, else a
// text for the code. Frees what `info` holds.
QString failureText(com::HRESULT code, com::EXCEPINFO* info);

} // namespace jx::activex
