#pragma once
// A failure that carries an HRESULT, as a member or a call into a component
// raises it. Member guards turn it back into that HRESULT (when negative)
// and the message into error information.
#include "platform/com/Types.h"
#include "platform/core/Exception.h"

namespace jx::com {

class ComError : public jx::Exception {
public:
    ComError(HRESULT code, const QString& message) : jx::Exception(message), code_(code) {}
    HRESULT code() const noexcept { return code_; }

private:
    HRESULT code_;
};

// The system's text for a code, empty for one it has no text for.
QString systemErrorText(HRESULT code);
// Throws ComError for a failing code: the message is the calling thread's
// error information when a component left one, else the system's text, else
// "OLE error %.8x".
void check(HRESULT code);

} // namespace jx::com
