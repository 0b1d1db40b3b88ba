#pragma once
// VARIANT: a tagged value as automation passes it. The layout (type tag,
// three reserved words, then a union the size of two pointers) is what a
// component compiled against this header expects.
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

#include <QString>

namespace jx::com {

class IDispatch;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// Currency: a 64-bit integer scaled by 10000.
struct CY {
    LONGLONG int64;
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        char cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
        char* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        struct {
            void* pvRecord;
            void* pRecInfo;
        } brecVal;
    };
};
using VARIANTARG = VARIANT;

// Flags of VariantChangeType.
constexpr WORD VARIANT_NOVALUEPROP = 0x1;
constexpr WORD VARIANT_ALPHABOOL = 0x2;

void VariantInit(VARIANTARG* v);
// Frees what the value owns (text, interface reference) and leaves VT_EMPTY.
HRESULT VariantClear(VARIANTARG* v);
// A deep copy: text is duplicated, interfaces gain a reference.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// A copy that follows VT_BYREF to the value it points at.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// Converts between VT_EMPTY, VT_NULL, the integer and floating types,
// VT_CY, VT_DATE, VT_BOOL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN (the value
// property of an object is not fetched). Text is parsed and formatted in
// the C locale. VT_NULL converts to nothing but itself (DISP_E_TYPEMISMATCH);
// a value out of range answers DISP_E_OVERFLOW.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, WORD flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, WORD flags,
                            VARTYPE vt);

// Owns one VARIANT.
class Variant {
public:
    Variant() { VariantInit(&v_); }
    Variant(const Variant& other) {
        VariantInit(&v_);
        VariantCopy(&v_, &other.v_);
    }
    explicit Variant(const VARIANT& other) {
        VariantInit(&v_);
        VariantCopy(&v_, &other);
    }
    Variant& operator=(const Variant& other) {
        if (this != &other) VariantCopy(&v_, &other.v_);
        return *this;
    }
    Variant(Variant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            VariantClear(&v_);
            v_ = other.v_;
            VariantInit(&other.v_);
        }
        return *this;
    }
    ~Variant() { VariantClear(&v_); }

    static Variant fromInt(INT value);
    static Variant fromI4(LONG value);
    static Variant fromDouble(double value);
    static Variant fromBool(bool value);
    static Variant fromString(const QString& value);
    static Variant null();
    // Takes a reference of its own.
    static Variant fromDispatch(IDispatch* value);
    static Variant fromUnknown(IUnknown* value);

    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }
    VARTYPE type() const { return v_.vt; }
    // The value as text (VariantChangeType to VT_BSTR); throws ComError.
    QString toString() const;

private:
    VARIANT v_;
};

} // namespace jx::com
