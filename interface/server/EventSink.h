#pragma once
// The wrapper an object receives for its event sink: every call goes on to
// the page's sink and answers S_OK, so no event ever fails for the object.
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

namespace jx::jxinterface {

using namespace jx::com;

ComPtr<IDispatch> MakeEventSinkWrapper(ComPtr<IDispatch> sink);

} // namespace jx::jxinterface
