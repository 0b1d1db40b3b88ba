#include "platform/com/TypeLibObjects.h"

#include "platform/com/ComObject.h"
#include "platform/com/Runtime.h"

#include <memory>

namespace jx::com::typelib {

namespace {

// A FUNCDESC with the storage its pointers point into.
struct FuncDescBlock {
    FUNCDESC desc{};
    std::vector<ELEMDESC> params;
    std::vector<TYPEDESC> pointees;
};

struct TypeAttrBlock {
    TYPEATTR attr{};
};

struct TLibAttrBlock {
    TLIBATTR attr{};
};

constexpr HREFTYPE kDispatchHref = 0x80000000u;  // IDispatch of stdole

TYPEDESC describe(VARTYPE vt, bool pointer, TYPEDESC* pointee) {
    TYPEDESC d{};
    if (pointer) {
        pointee->vt = vt;
        pointee->lptdesc = nullptr;
        d.vt = VT_PTR;
        d.lptdesc = pointee;
    } else {
        d.vt = vt;
    }
    return d;
}

bool sameName(const QString& a, LPOLESTR b) {
    return a.compare(fromOleString(b), Qt::CaseInsensitive) == 0;
}

class TypeLib;

class TypeInfo final : public ComObject<ITypeInfo> {
public:
    TypeInfo(ComPtr<ITypeLib> lib, std::shared_ptr<const LibModel> model, UINT index)
        : lib_(std::move(lib)), model_(std::move(model)), index_(index), type_(model_->types[index]) {}

    HRESULT GetTypeAttr(TYPEATTR** pp) override {
        if (!pp) return E_INVALIDARG;
        auto block = std::make_unique<TypeAttrBlock>();
        TYPEATTR& a = block->attr;
        a.guid = type_.guid;
        a.lcid = model_->lcid;
        a.memidConstructor = MEMBERID_NIL;
        a.memidDestructor = MEMBERID_NIL;
        a.typekind = type_.kind;
        a.cFuncs = static_cast<WORD>(type_.funcs.size());
        a.cImplTypes = static_cast<WORD>(type_.kind == TKIND_COCLASS ? type_.impls.size() : (type_.base.isEmpty() ? 0 : 1));
        int vtableSlots = type_.kind == TKIND_DISPATCH && !(type_.flags & TYPEFLAG_FDUAL) ? 7 : 0;
        for (const auto& f : type_.funcs) vtableSlots = std::max(vtableSlots, f.slot + 1);
        a.cbSizeVft = static_cast<WORD>(vtableSlots * sizeof(void*));
        a.cbSizeInstance = sizeof(void*);
        a.cbAlignment = alignof(void*);
        a.wTypeFlags = type_.flags;
        a.wMajorVerNum = type_.major;
        a.wMinorVerNum = type_.minor;
        *pp = &block.release()->attr;
        return S_OK;
    }
    HRESULT GetTypeComp(void** pp) override {
        if (pp) *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetFuncDesc(UINT index, FUNCDESC** pp) override {
        if (!pp) return E_INVALIDARG;
        if (index >= type_.funcs.size()) return TYPE_E_ELEMENTNOTFOUND;
        const FuncModel& f = type_.funcs[index];
        auto block = std::make_unique<FuncDescBlock>();
        block->params.resize(f.params.size());
        block->pointees.resize(f.params.size() + 1);
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            block->params[i].tdesc = describe(f.params[i].vt, f.params[i].pointer, &block->pointees[i]);
            block->params[i].paramdesc.wParamFlags = f.params[i].flags;
        }
        FUNCDESC& d = block->desc;
        d.memid = f.memid;
        d.lprgelemdescParam = block->params.empty() ? nullptr : block->params.data();
        d.funckind = f.funckind;
        d.invkind = f.invkind;
        d.callconv = CC_STDCALL;
        d.cParams = static_cast<SHORT>(f.params.size());
        d.oVft = static_cast<SHORT>(f.slot * sizeof(void*));
        d.elemdescFunc.tdesc = describe(f.ret, false, &block->pointees.back());
        *pp = &block.release()->desc;
        return S_OK;
    }
    HRESULT GetVarDesc(UINT, void** pp) override {
        if (pp) *pp = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetNames(MEMBERID memid, BSTR* names, UINT cMax, UINT* pcNames) override {
        if (!names || !pcNames) return E_INVALIDARG;
        *pcNames = 0;
        for (const auto& f : type_.funcs) {
            if (f.memid != memid) continue;
            if (cMax > 0) names[(*pcNames)++] = SysAllocString(QStringView(f.name));
            for (const auto& p : f.params)
                if (*pcNames < cMax && !(p.flags & PARAMFLAG_FRETVAL)) names[(*pcNames)++] = SysAllocString(QStringView(p.name));
            return S_OK;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* p) override {
        if (!p) return E_INVALIDARG;
        if (type_.kind == TKIND_COCLASS) {
            if (index >= type_.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
            *p = static_cast<HREFTYPE>(type_.impls[index].type);
            return S_OK;
        }
        if (index != 0 || type_.base.isEmpty()) return TYPE_E_ELEMENTNOTFOUND;
        const int base = model_->indexOf(type_.base);
        *p = base >= 0 ? static_cast<HREFTYPE>(base) : kDispatchHref;
        return S_OK;
    }
    HRESULT GetImplTypeFlags(UINT index, INT* p) override {
        if (!p) return E_INVALIDARG;
        if (type_.kind != TKIND_COCLASS) {
            *p = 0;
            return index == 0 && !type_.base.isEmpty() ? S_OK : TYPE_E_ELEMENTNOTFOUND;
        }
        if (index >= type_.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        *p = type_.impls[index].flags;
        return S_OK;
    }
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
        if (!names || !ids || count == 0) return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i) ids[i] = MEMBERID_NIL;
        const FuncModel* found = nullptr;
        for (const auto& f : type_.funcs) {
            if (sameName(f.name, names[0])) {
                found = &f;
                break;
            }
        }
        if (!found) return DISP_E_UNKNOWNNAME;
        ids[0] = found->memid;
        HRESULT hr = S_OK;
        for (UINT i = 1; i < count; ++i) {
            for (std::size_t p = 0; p < found->params.size(); ++p)
                if (sameName(found->params[p].name, names[i])) ids[i] = static_cast<MEMBERID>(p);
            if (ids[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override {
        return invokeMember(this, instance, memid, flags, params, result, excepInfo, argErr);
    }
    HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override {
        QString n, d;
        if (memid == MEMBERID_NIL) {
            n = type_.name;
            d = type_.help;
        } else {
            auto it = std::find_if(type_.funcs.begin(), type_.funcs.end(), [&](const auto& f) { return f.memid == memid; });
            if (it == type_.funcs.end()) return TYPE_E_ELEMENTNOTFOUND;
            n = it->name;
        }
        if (name) *name = SysAllocString(QStringView(n));
        if (doc) *doc = d.isEmpty() ? nullptr : SysAllocString(QStringView(d));
        if (helpContext) *helpContext = 0;
        if (helpFile) *helpFile = nullptr;
        return S_OK;
    }
    HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return TYPE_E_BADMODULEKIND; }
    HRESULT GetRefTypeInfo(HREFTYPE href, ITypeInfo** pp) override;
    HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void** pp) override {
        if (pp) *pp = nullptr;
        return TYPE_E_BADMODULEKIND;
    }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        *ppv = nullptr;
        if (type_.kind != TKIND_COCLASS) return TYPE_E_WRONGTYPEKIND;
        return CoCreateInstance(type_.guid, outer, CLSCTX_SERVER, riid, ppv);
    }
    HRESULT GetMops(MEMBERID, BSTR* p) override {
        if (p) *p = nullptr;
        return S_OK;
    }
    HRESULT GetContainingTypeLib(ITypeLib** pp, UINT* index) override {
        if (pp) *pp = ComPtr<ITypeLib>(lib_).detach();
        if (index) *index = index_;
        return S_OK;
    }
    void ReleaseTypeAttr(TYPEATTR* p) override { delete reinterpret_cast<TypeAttrBlock*>(p); }
    void ReleaseFuncDesc(FUNCDESC* p) override { delete reinterpret_cast<FuncDescBlock*>(p); }
    void ReleaseVarDesc(void*) override {}

protected:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_ITypeInfo) return static_cast<ITypeInfo*>(this);
        return nullptr;
    }

private:
    ComPtr<ITypeLib> lib_;
    std::shared_ptr<const LibModel> model_;
    UINT index_;
    const TypeModel& type_;
};

class TypeLib final : public ComObject<ITypeLib> {
public:
    explicit TypeLib(std::shared_ptr<const LibModel> model) : model_(std::move(model)) {}

    UINT GetTypeInfoCount() override { return static_cast<UINT>(model_->types.size()); }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** pp) override {
        if (!pp) return E_INVALIDARG;
        *pp = nullptr;
        if (index >= model_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *pp = make<TypeInfo>(ComPtr<ITypeLib>(this), model_, index).detach();
        return S_OK;
    }
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* p) override {
        if (!p) return E_INVALIDARG;
        if (index >= model_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *p = model_->types[index].kind;
        return S_OK;
    }
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** pp) override {
        if (!pp) return E_INVALIDARG;
        *pp = nullptr;
        for (UINT i = 0; i < model_->types.size(); ++i)
            if (model_->types[i].guid == guid) return GetTypeInfo(i, pp);
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetLibAttr(TLIBATTR** pp) override {
        if (!pp) return E_INVALIDARG;
        auto block = std::make_unique<TLibAttrBlock>();
        block->attr = {model_->libid, model_->lcid, model_->syskind, model_->major, model_->minor, model_->flags};
        *pp = &block.release()->attr;
        return S_OK;
    }
    HRESULT GetTypeComp(void** pp) override {
        if (pp) *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override {
        if (index == -1) {
            if (name) *name = SysAllocString(QStringView(model_->name));
            if (doc) *doc = model_->help.isEmpty() ? nullptr : SysAllocString(QStringView(model_->help));
            if (helpContext) *helpContext = 0;
            if (helpFile) *helpFile = nullptr;
            return S_OK;
        }
        ComPtr<ITypeInfo> info;
        if (HRESULT hr = GetTypeInfo(static_cast<UINT>(index), info.out()); FAILED(hr)) return hr;
        return info->GetDocumentation(MEMBERID_NIL, name, doc, helpContext, helpFile);
    }
    HRESULT IsName(LPOLESTR name, ULONG, BOOL* found) override {
        if (!found) return E_INVALIDARG;
        *found = FALSE;
        for (const auto& t : model_->types) {
            if (sameName(t.name, name)) *found = TRUE;
            for (const auto& f : t.funcs)
                if (sameName(f.name, name)) *found = TRUE;
        }
        return S_OK;
    }
    HRESULT FindName(LPOLESTR name, ULONG, ITypeInfo** infos, MEMBERID* ids, USHORT* count) override {
        if (!infos || !ids || !count) return E_INVALIDARG;
        USHORT found = 0;
        for (UINT i = 0; i < model_->types.size() && found < *count; ++i) {
            const auto& t = model_->types[i];
            MEMBERID id = MEMBERID_NIL;
            bool match = sameName(t.name, name);
            for (const auto& f : t.funcs)
                if (!match && sameName(f.name, name)) {
                    match = true;
                    id = f.memid;
                }
            if (!match) continue;
            GetTypeInfo(i, &infos[found]);
            ids[found++] = id;
        }
        *count = found;
        return S_OK;
    }
    void ReleaseTLibAttr(TLIBATTR* p) override { delete reinterpret_cast<TLibAttrBlock*>(p); }

protected:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_ITypeLib) return static_cast<ITypeLib*>(this);
        return nullptr;
    }

private:
    std::shared_ptr<const LibModel> model_;
};

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE href, ITypeInfo** pp) {
    if (!pp) return E_INVALIDARG;
    *pp = nullptr;
    if (href == kDispatchHref) return TYPE_E_LIBNOTREGISTERED;  // stdole is not carried
    return lib_->GetTypeInfo(href, pp);
}

} // namespace

ComPtr<ITypeLib> makeTypeLib(std::shared_ptr<const LibModel> model) {
    return ComObject<ITypeLib>::make<TypeLib>(std::move(model));
}

} // namespace jx::com::typelib
