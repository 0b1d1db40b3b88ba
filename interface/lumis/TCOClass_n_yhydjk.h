#pragma once
// Client of the outside component: binds on the first call that needs it
// (a running object of the class first, else a new one) and keeps the
// interface for the later calls of its owner. A failed binding leaves it
// unbound, so the next call tries again.
#include "interface/lumis/In_yhydjk.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

namespace jx::jxinterface {

class TCOClass_n_yhydjk {
public:
    // Calls a method with as_send passed through unchanged and an empty
    // as_return, and answers as_return. Throws ComError when binding or the
    // call fails, jx::Exception when the object does not offer In_yhydjk.
    Variant Call(In_yhydjkMethod method, BSTR as_send);

    bool Bound() const { return static_cast<bool>(FIntf); }

private:
    In_yhydjk& DefaultInterface();

    ComPtr<In_yhydjk> FIntf;
};

} // namespace jx::jxinterface
