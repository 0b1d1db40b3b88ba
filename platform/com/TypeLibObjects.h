#pragma once
// ITypeLib and ITypeInfo over a library model.
#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibModel.h"

namespace jx::com::typelib {

ComPtr<ITypeLib> makeTypeLib(std::shared_ptr<const LibModel> model);

// Calls a member of a vtable interface as its FUNCDESC describes it
// (DispInvoke.cpp).
HRESULT invokeMember(ITypeInfo* info, void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params,
                     VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

} // namespace jx::com::typelib
