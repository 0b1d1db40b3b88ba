// Standard dispatch: a call by DISPID becomes a call through the object's
// vtable with the argument types the type information declares (libffi
// builds the call), and the member's HRESULT and out/retval results come
// back as automation expects them.
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeLibObjects.h"

#include <ffi.h>
#include <memory>
#include <optional>
#include <vector>

namespace jx::com {

namespace {

struct FuncDescHolder {
    ITypeInfo* info;
    FUNCDESC* desc;
    ~FuncDescHolder() {
        if (desc) info->ReleaseFuncDesc(desc);
    }
};

// The FUNCDESC of the member that fits the call's flags.
HRESULT findFunc(ITypeInfo* info, MEMBERID memid, WORD flags, FuncDescHolder& out) {
    TYPEATTR* attr = nullptr;
    if (HRESULT hr = info->GetTypeAttr(&attr); FAILED(hr)) return hr;
    const WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);

    INVOKEKIND wanted[2] = {INVOKEKIND(0), INVOKEKIND(0)};
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        wanted[0] = (flags & DISPATCH_PROPERTYPUTREF) && !(flags & DISPATCH_PROPERTYPUT) ? INVOKE_PROPERTYPUTREF : INVOKE_PROPERTYPUT;
        wanted[1] = wanted[0] == INVOKE_PROPERTYPUT && (flags & DISPATCH_PROPERTYPUTREF) ? INVOKE_PROPERTYPUTREF : INVOKEKIND(0);
    } else {
        if (flags & DISPATCH_METHOD) wanted[0] = INVOKE_FUNC;
        if (flags & DISPATCH_PROPERTYGET) (wanted[0] ? wanted[1] : wanted[0]) = INVOKE_PROPERTYGET;
    }
    for (INVOKEKIND kind : wanted) {
        if (!kind) continue;
        for (UINT i = 0; i < count; ++i) {
            FUNCDESC* d = nullptr;
            if (FAILED(info->GetFuncDesc(i, &d))) continue;
            if (d->memid == memid && d->invkind == kind) {
                out = {info, d};
                return S_OK;
            }
            info->ReleaseFuncDesc(d);
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

ffi_type* ffiTypeOf(VARTYPE vt, ffi_type* variantType) {
    switch (vt) {
    case VT_I1: return &ffi_type_sint8;
    case VT_UI1: return &ffi_type_uint8;
    case VT_I2: case VT_BOOL: return &ffi_type_sint16;
    case VT_UI2: return &ffi_type_uint16;
    case VT_I4: case VT_INT: case VT_ERROR: case VT_HRESULT: return &ffi_type_sint32;
    case VT_UI4: case VT_UINT: return &ffi_type_uint32;
    case VT_I8: case VT_CY: return &ffi_type_sint64;
    case VT_UI8: return &ffi_type_uint64;
    case VT_R4: return &ffi_type_float;
    case VT_R8: case VT_DATE: return &ffi_type_double;
    case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: case VT_PTR: case VT_LPWSTR: case VT_LPSTR: return &ffi_type_pointer;
    case VT_VARIANT: return variantType;
    default: return nullptr;
    }
}

// Where the value of a VARIANT of type vt lives.
void* storageOf(VARIANT& v) { return &v.llVal; }

// VARIANT passed by value, as the C ABI passes a struct of its layout.
struct VariantFfiType {
    ffi_type type{};
    ffi_type* elements[7] = {&ffi_type_uint16, &ffi_type_uint16, &ffi_type_uint16, &ffi_type_uint16,
                             &ffi_type_pointer, &ffi_type_pointer, nullptr};
    VariantFfiType() {
        type.size = 0;
        type.alignment = 0;
        type.type = FFI_TYPE_STRUCT;
        type.elements = elements;
    }
};

void fillException(EXCEPINFO* excepInfo, HRESULT code) {
    ComPtr<IErrorInfo> info;
    const bool haveInfo = GetErrorInfo(0, info.out()) == S_OK && info;
    if (!excepInfo) return;
    *excepInfo = EXCEPINFO{};
    excepInfo->scode = code;
    if (haveInfo) {
        info->GetSource(&excepInfo->bstrSource);
        info->GetDescription(&excepInfo->bstrDescription);
        info->GetHelpFile(&excepInfo->bstrHelpFile);
        info->GetHelpContext(&excepInfo->dwHelpContext);
    }
}

} // namespace

namespace typelib {

HRESULT invokeMember(ITypeInfo* info, void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* excepInfo, UINT* argErr) {
    if (!instance) return E_INVALIDARG;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    if (params->cArgs < params->cNamedArgs || (params->cArgs && !params->rgvarg)) return E_INVALIDARG;

    FuncDescHolder func{info, nullptr};
    if (HRESULT hr = findFunc(info, memid, flags, func); FAILED(hr)) return hr;
    const FUNCDESC& fd = *func.desc;

    // A dispinterface member is the object's own Invoke.
    if (fd.funckind == FUNC_DISPATCH)
        return static_cast<IDispatch*>(instance)->Invoke(memid, IID_NULL, 0, flags, params, result, excepInfo, argErr);

    const bool isPut = fd.invkind == INVOKE_PROPERTYPUT || fd.invkind == INVOKE_PROPERTYPUTREF;
    const UINT paramCount = static_cast<UINT>(fd.cParams);
    int lastIn = -1;
    for (UINT i = 0; i < paramCount; ++i)
        if (!(fd.lprgelemdescParam[i].paramdesc.wParamFlags & PARAMFLAG_FRETVAL)) lastIn = static_cast<int>(i);

    // Which argument of rgvarg each parameter takes (named ones by position;
    // the value of a put by DISPID_PROPERTYPUT).
    std::vector<int> argOf(paramCount, -1);
    const UINT positional = params->cArgs - params->cNamedArgs;
    for (UINT n = 0; n < params->cNamedArgs; ++n) {
        const DISPID id = params->rgdispidNamedArgs ? params->rgdispidNamedArgs[n] : DISPID_UNKNOWN;
        int target = -1;
        if (id == DISPID_PROPERTYPUT && isPut) target = lastIn;
        else if (id >= 0 && static_cast<UINT>(id) < paramCount && !isPut) target = id;
        if (target < 0) {
            if (argErr) *argErr = n;
            return id == DISPID_PROPERTYPUT ? DISP_E_PARAMNOTFOUND : DISP_E_NONAMEDARGS;
        }
        argOf[target] = static_cast<int>(n);
    }
    {
        UINT next = 0;
        for (UINT i = 0; i < paramCount && next < positional; ++i) {
            if (fd.lprgelemdescParam[i].paramdesc.wParamFlags & PARAMFLAG_FRETVAL) continue;
            if (argOf[i] >= 0) continue;
            argOf[i] = static_cast<int>(params->cArgs - 1 - next);
            ++next;
        }
        if (next < positional) return DISP_E_BADPARAMCOUNT;
    }

    VariantFfiType variantType;
    std::vector<ffi_type*> types(paramCount + 1);
    std::vector<void*> values(paramCount + 1);
    std::vector<Variant> temps(paramCount);
    std::vector<void*> pointers(paramCount);
    int retvalIndex = -1;
    types[0] = &ffi_type_pointer;
    values[0] = &instance;

    for (UINT i = 0; i < paramCount; ++i) {
        const ELEMDESC& e = fd.lprgelemdescParam[i];
        const USHORT pflags = e.paramdesc.wParamFlags;
        const bool byRef = e.tdesc.vt == VT_PTR;
        const VARTYPE vt = byRef ? e.tdesc.lptdesc->vt : e.tdesc.vt;
        VARIANT* arg = argOf[i] >= 0 ? &params->rgvarg[argOf[i]] : nullptr;
        const UINT argIndex = argOf[i] >= 0 ? static_cast<UINT>(argOf[i]) : 0;
        VARIANT& temp = *temps[i].get();

        if (byRef) {
            types[i + 1] = &ffi_type_pointer;
            if (pflags & PARAMFLAG_FRETVAL) {
                retvalIndex = static_cast<int>(i);
                temp.vt = vt;
                pointers[i] = vt == VT_VARIANT ? static_cast<void*>(&temp) : storageOf(temp);
                if (vt == VT_VARIANT) temp.vt = VT_EMPTY;
            } else if (arg && arg->vt == (VT_BYREF | vt)) {
                pointers[i] = arg->byref;
            } else if (arg && vt == VT_VARIANT) {
                pointers[i] = arg->vt == (VT_BYREF | VT_VARIANT) ? static_cast<void*>(arg->pvarVal) : static_cast<void*>(arg);
            } else if (arg && !(arg->vt & VT_BYREF)) {
                // An in-out value the caller cannot receive back: the member works on a copy.
                if (HRESULT hr = VariantChangeType(&temp, arg, 0, vt); FAILED(hr)) {
                    if (argErr) *argErr = argIndex;
                    return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
                }
                pointers[i] = storageOf(temp);
            } else if (!arg && (pflags & PARAMFLAG_FOPT)) {
                temp.vt = vt == VT_VARIANT ? VARTYPE(VT_ERROR) : vt;
                if (vt == VT_VARIANT) temp.scode = DISP_E_PARAMNOTFOUND;
                pointers[i] = vt == VT_VARIANT ? static_cast<void*>(&temp) : storageOf(temp);
            } else if (!arg) {
                return DISP_E_PARAMNOTOPTIONAL;
            } else {
                if (argErr) *argErr = argIndex;
                return DISP_E_TYPEMISMATCH;
            }
            values[i + 1] = &pointers[i];
            continue;
        }

        types[i + 1] = ffiTypeOf(vt, &variantType.type);
        if (!types[i + 1]) return DISP_E_BADVARTYPE;
        if (!arg) {
            if (!(pflags & PARAMFLAG_FOPT) || vt != VT_VARIANT) return DISP_E_PARAMNOTOPTIONAL;
            temp.vt = VT_ERROR;
            temp.scode = DISP_E_PARAMNOTFOUND;
        } else if (vt == VT_VARIANT) {
            if (HRESULT hr = VariantCopyInd(&temp, arg); FAILED(hr)) {
                if (argErr) *argErr = argIndex;
                return hr;
            }
        } else if (HRESULT hr = VariantChangeType(&temp, arg, 0, vt); FAILED(hr)) {
            if (argErr) *argErr = argIndex;
            return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
        }
        values[i + 1] = vt == VT_VARIANT ? static_cast<void*>(&temp) : storageOf(temp);
    }

    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, paramCount + 1, &ffi_type_sint32, types.data()) != FFI_OK)
        return DISP_E_BADCALLEE;
    void** vtable = *static_cast<void***>(instance);
    void* function = vtable[fd.oVft / static_cast<SHORT>(sizeof(void*))];
    ffi_arg returned = 0;
    ffi_call(&cif, FFI_FN(function), &returned, values.data());
    const HRESULT hr = static_cast<HRESULT>(static_cast<std::int32_t>(returned));

    if (FAILED(hr)) {
        fillException(excepInfo, hr);
        return DISP_E_EXCEPTION;
    }
    if (result) {
        VariantClear(result);
        if (retvalIndex >= 0) {
            *result = *temps[retvalIndex].get();
            VariantInit(temps[retvalIndex].get());
        }
    }
    return hr;
}

} // namespace typelib

HRESULT DispGetIDsOfNames(ITypeInfo* ptinfo, LPOLESTR* rgszNames, UINT cNames, DISPID* rgdispid) {
    if (!ptinfo) return E_INVALIDARG;
    return ptinfo->GetIDsOfNames(rgszNames, cNames, rgdispid);
}

HRESULT DispInvoke(void* _this, ITypeInfo* ptinfo, DISPID dispidMember, WORD wFlags, DISPPARAMS* pparams,
                   VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr) {
    if (!ptinfo) return E_INVALIDARG;
    return ptinfo->Invoke(_this, dispidMember, wFlags, pparams, pvarResult, pexcepinfo, puArgErr);
}

} // namespace jx::com
