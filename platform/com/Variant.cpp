#include "platform/com/Variant.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

namespace jx::com {

namespace {

// A value with the type information that matters for conversion.
struct Empty {};
struct Null {};
struct Object {
    IUnknown* unk;
    bool isDispatch;
};
using Scalar = std::variant<Empty, Null, std::int64_t, std::uint64_t, double, bool, QString, Object>;

constexpr double kDateEpochJulianDay = 2415019.0;  // 1899-12-30, day 0 of DATE

QString dateToText(DATE d) {
    const double days = std::floor(d);
    const qint64 ms = std::llround((d - days) * 86400000.0);
    const QDate date = QDate::fromJulianDay(static_cast<qint64>(days + kDateEpochJulianDay));
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % 86400000));
    if (time == QTime(0, 0)) return date.toString(QStringLiteral("yyyy/M/d"));
    return date.toString(QStringLiteral("yyyy/M/d")) + u' ' + time.toString(QStringLiteral("H:mm:ss"));
}

bool textToDate(const QString& text, DATE& out) {
    for (const auto* format : {"yyyy/M/d H:mm:ss", "yyyy/M/d", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
        if (dt.isValid()) {
            out = static_cast<double>(dt.date().toJulianDay()) - kDateEpochJulianDay +
                  dt.time().msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    return false;
}

QString realToText(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15).toUpper();
}

QString currencyToText(LONGLONG v) {
    QString text = QString::number(v / 10000);
    LONGLONG frac = v % 10000;
    if (frac == 0) return text;
    if (v < 0 && v / 10000 == 0) text.prepend(u'-');
    QString digits = QString::number(frac < 0 ? -frac : frac).rightJustified(4, u'0');
    while (digits.endsWith(u'0')) digits.chop(1);
    return text + u'.' + digits;
}

HRESULT read(const VARIANT& v, Scalar& out) {
    if (v.vt & VT_BYREF) {
        if (!v.byref) return E_INVALIDARG;
        switch (v.vt & VT_TYPEMASK) {
        case VT_VARIANT: return read(*v.pvarVal, out);
        case VT_I1: out = std::int64_t(*v.pcVal); return S_OK;
        case VT_I2: out = std::int64_t(*v.piVal); return S_OK;
        case VT_I4: case VT_ERROR: out = std::int64_t(*v.plVal); return S_OK;
        case VT_INT: out = std::int64_t(*v.pintVal); return S_OK;
        case VT_I8: out = std::int64_t(*v.pllVal); return S_OK;
        case VT_UI1: out = std::uint64_t(*v.pbVal); return S_OK;
        case VT_UI2: out = std::uint64_t(*v.puiVal); return S_OK;
        case VT_UI4: out = std::uint64_t(*v.pulVal); return S_OK;
        case VT_UINT: out = std::uint64_t(*v.puintVal); return S_OK;
        case VT_UI8: out = std::uint64_t(*v.pullVal); return S_OK;
        case VT_R4: out = double(*v.pfltVal); return S_OK;
        case VT_R8: out = *v.pdblVal; return S_OK;
        case VT_DATE: {
            VARIANT t{};
            t.vt = VT_DATE;
            t.date = *v.pdate;
            return read(t, out);
        }
        case VT_CY: {
            VARIANT t{};
            t.vt = VT_CY;
            t.cyVal = *v.pcyVal;
            return read(t, out);
        }
        case VT_BOOL: out = *v.pboolVal != 0; return S_OK;
        case VT_BSTR: out = toQString(*v.pbstrVal); return S_OK;
        case VT_UNKNOWN: out = Object{*v.ppunkVal, false}; return S_OK;
        case VT_DISPATCH: out = Object{reinterpret_cast<IUnknown*>(*v.ppdispVal), true}; return S_OK;
        default: return DISP_E_BADVARTYPE;
        }
    }
    switch (v.vt) {
    case VT_EMPTY: out = Empty{}; return S_OK;
    case VT_NULL: out = Null{}; return S_OK;
    case VT_I1: out = std::int64_t(v.cVal); return S_OK;
    case VT_I2: out = std::int64_t(v.iVal); return S_OK;
    case VT_I4: case VT_ERROR: out = std::int64_t(v.lVal); return S_OK;
    case VT_INT: out = std::int64_t(v.intVal); return S_OK;
    case VT_I8: out = std::int64_t(v.llVal); return S_OK;
    case VT_UI1: out = std::uint64_t(v.bVal); return S_OK;
    case VT_UI2: out = std::uint64_t(v.uiVal); return S_OK;
    case VT_UI4: out = std::uint64_t(v.ulVal); return S_OK;
    case VT_UINT: out = std::uint64_t(v.uintVal); return S_OK;
    case VT_UI8: out = std::uint64_t(v.ullVal); return S_OK;
    case VT_R4: out = double(v.fltVal); return S_OK;
    case VT_R8: out = v.dblVal; return S_OK;
    case VT_DATE: out = v.date; return S_OK;
    case VT_CY: out = double(v.cyVal.int64) / 10000.0; return S_OK;
    case VT_BOOL: out = v.boolVal != 0; return S_OK;
    case VT_BSTR: out = toQString(v.bstrVal); return S_OK;
    case VT_UNKNOWN: out = Object{v.punkVal, false}; return S_OK;
    case VT_DISPATCH: out = Object{reinterpret_cast<IUnknown*>(v.pdispVal), true}; return S_OK;
    default: return DISP_E_BADVARTYPE;
    }
}

// As a number: integers stay exact where they can.
struct Number {
    bool isInteger = true;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    bool isUnsigned = false;
    double d = 0;
};

HRESULT toNumber(const Scalar& s, Number& n) {
    if (std::holds_alternative<Empty>(s)) return S_OK;
    if (auto* p = std::get_if<std::int64_t>(&s)) {
        n.i = *p;
        n.d = double(*p);
        return S_OK;
    }
    if (auto* p = std::get_if<std::uint64_t>(&s)) {
        n.isUnsigned = true;
        n.u = *p;
        n.d = double(*p);
        return S_OK;
    }
    if (auto* p = std::get_if<double>(&s)) {
        if (!std::isfinite(*p)) return DISP_E_OVERFLOW;
        n.isInteger = false;
        n.d = *p;
        return S_OK;
    }
    if (auto* p = std::get_if<bool>(&s)) {
        n.i = *p ? -1 : 0;
        n.d = double(n.i);
        return S_OK;
    }
    if (auto* p = std::get_if<QString>(&s)) {
        const QString t = p->trimmed();
        bool ok = false;
        const qlonglong i = QLocale::c().toLongLong(t, &ok);
        if (ok) {
            n.i = i;
            n.d = double(i);
            return S_OK;
        }
        const double d = QLocale::c().toDouble(t, &ok);
        if (ok && std::isfinite(d)) {
            n.isInteger = false;
            n.d = d;
            return S_OK;
        }
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"false", Qt::CaseInsensitive) == 0) {
            n.i = t.compare(u"true", Qt::CaseInsensitive) == 0 ? -1 : 0;
            n.d = double(n.i);
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    return DISP_E_TYPEMISMATCH;
}

// An integer within [lo, hi]; reals round half to even as automation does.
template <class T>
HRESULT toInteger(const Number& n, T& out) {
    using L = std::numeric_limits<T>;
    if (n.isInteger) {
        if (n.isUnsigned) {
            if (n.u > static_cast<std::uint64_t>(L::max())) return DISP_E_OVERFLOW;
            out = static_cast<T>(n.u);
            return S_OK;
        }
        if constexpr (L::is_signed) {
            if (n.i < static_cast<std::int64_t>(L::min()) || n.i > static_cast<std::int64_t>(L::max()))
                return DISP_E_OVERFLOW;
        } else {
            if (n.i < 0 || static_cast<std::uint64_t>(n.i) > static_cast<std::uint64_t>(L::max()))
                return DISP_E_OVERFLOW;
        }
        out = static_cast<T>(n.i);
        return S_OK;
    }
    const double r = std::nearbyint(n.d);
    if (r < static_cast<double>(L::min()) || r >= static_cast<double>(L::max()) + 1.0) return DISP_E_OVERFLOW;
    out = static_cast<T>(r);
    return S_OK;
}

HRESULT toText(const VARIANT& src, const Scalar& s, WORD flags, QString& out) {
    if (std::holds_alternative<Empty>(s)) {
        out.clear();
        return S_OK;
    }
    if (auto* p = std::get_if<QString>(&s)) {
        out = *p;
        return S_OK;
    }
    if (auto* p = std::get_if<std::int64_t>(&s)) {
        out = QString::number(*p);
        return S_OK;
    }
    if (auto* p = std::get_if<std::uint64_t>(&s)) {
        out = QString::number(*p);
        return S_OK;
    }
    if (auto* p = std::get_if<bool>(&s)) {
        if (flags & VARIANT_ALPHABOOL)
            out = *p ? QStringLiteral("True") : QStringLiteral("False");
        else
            out = *p ? QStringLiteral("-1") : QStringLiteral("0");
        return S_OK;
    }
    if (auto* p = std::get_if<double>(&s)) {
        // Dates, currency and singles keep their own text forms.
        const VARIANT& v = src.vt == (VT_BYREF | VT_VARIANT) ? *src.pvarVal : src;
        const VARTYPE t = (v.vt & VT_BYREF) ? (v.vt & VT_TYPEMASK) : v.vt;
        if (t == VT_DATE)
            out = dateToText(*p);
        else if (t == VT_CY)
            out = currencyToText((v.vt & VT_BYREF) ? v.pcyVal->int64 : v.cyVal.int64);
        else if (t == VT_R4)
            out = QString::number(*p, 'g', 7).toUpper();
        else
            out = realToText(*p);
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT convert(VARIANT& dst, const VARIANT& src, WORD flags, VARTYPE vt) {
    Scalar s;
    if (HRESULT hr = read(src, s); FAILED(hr)) return hr;
    if (vt == VT_EMPTY) {
        dst.vt = VT_EMPTY;
        return S_OK;
    }
    if (std::holds_alternative<Null>(s)) {
        if (vt != VT_NULL) return DISP_E_TYPEMISMATCH;
        dst.vt = VT_NULL;
        return S_OK;
    }
    if (vt == VT_NULL) return DISP_E_TYPEMISMATCH;
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        auto* o = std::get_if<Object>(&s);
        if (!o) return DISP_E_TYPEMISMATCH;
        if (vt == VT_UNKNOWN) {
            dst.punkVal = o->unk;
            if (o->unk) o->unk->AddRef();
        } else if (o->isDispatch || !o->unk) {
            dst.pdispVal = reinterpret_cast<IDispatch*>(o->unk);
            if (o->unk) o->unk->AddRef();
        } else {
            void* p = nullptr;
            if (FAILED(o->unk->QueryInterface(IID_IDispatch, &p))) return DISP_E_TYPEMISMATCH;
            dst.pdispVal = static_cast<IDispatch*>(p);
        }
        dst.vt = vt;
        return S_OK;
    }
    if (vt == VT_BSTR) {
        QString text;
        if (HRESULT hr = toText(src, s, flags, text); FAILED(hr)) return hr;
        dst.bstrVal = SysAllocString(QStringView(text));
        if (!dst.bstrVal) return E_OUTOFMEMORY;
        dst.vt = VT_BSTR;
        return S_OK;
    }
    if (vt == VT_BOOL) {
        if (auto* b = std::get_if<bool>(&s)) {
            dst.boolVal = *b ? VARIANT_TRUE : VARIANT_FALSE;
        } else {
            Number n;
            if (HRESULT hr = toNumber(s, n); FAILED(hr)) return hr;
            const bool nonZero = n.isInteger ? (n.isUnsigned ? n.u != 0 : n.i != 0) : n.d != 0.0;
            dst.boolVal = nonZero ? VARIANT_TRUE : VARIANT_FALSE;
        }
        dst.vt = VT_BOOL;
        return S_OK;
    }
    if (vt == VT_DATE) {
        if (auto* t = std::get_if<QString>(&s)) {
            if (textToDate(t->trimmed(), dst.date)) {
                dst.vt = VT_DATE;
                return S_OK;
            }
        }
    }
    Number n;
    if (HRESULT hr = toNumber(s, n); FAILED(hr)) return hr;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I1: hr = toInteger(n, dst.cVal); break;
    case VT_I2: hr = toInteger(n, dst.iVal); break;
    case VT_I4: case VT_ERROR: hr = toInteger(n, dst.lVal); break;
    case VT_INT: hr = toInteger(n, dst.intVal); break;
    case VT_I8: hr = toInteger(n, dst.llVal); break;
    case VT_UI1: hr = toInteger(n, dst.bVal); break;
    case VT_UI2: hr = toInteger(n, dst.uiVal); break;
    case VT_UI4: hr = toInteger(n, dst.ulVal); break;
    case VT_UINT: hr = toInteger(n, dst.uintVal); break;
    case VT_UI8: hr = toInteger(n, dst.ullVal); break;
    case VT_R4:
        if (std::fabs(n.d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        dst.fltVal = static_cast<float>(n.d);
        break;
    case VT_R8: dst.dblVal = n.d; break;
    case VT_DATE: dst.date = n.d; break;
    case VT_CY: {
        const double scaled = std::nearbyint(n.d * 10000.0);
        if (std::fabs(scaled) >= 9.2e18) return DISP_E_OVERFLOW;
        dst.cyVal.int64 = static_cast<LONGLONG>(scaled);
        break;
    }
    default: return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr)) return hr;
    dst.vt = vt;
    return S_OK;
}

} // namespace

void VariantInit(VARIANTARG* v) {
    if (!v) return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->brecVal.pvRecord = nullptr;
    v->brecVal.pRecInfo = nullptr;
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    if (!(v->vt & VT_BYREF)) {
        switch (v->vt) {
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_UNKNOWN:
            if (v->punkVal) v->punkVal->Release();
            break;
        case VT_DISPATCH:
            if (v->pdispVal) v->pdispVal->Release();
            break;
        default: break;
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src) return E_INVALIDARG;
    if (dest == src) return S_OK;
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        switch (src->vt) {
        case VT_BSTR:
            copy.bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
            if (src->bstrVal && !copy.bstrVal) return E_OUTOFMEMORY;
            break;
        case VT_UNKNOWN:
            if (copy.punkVal) copy.punkVal->AddRef();
            break;
        case VT_DISPATCH:
            if (copy.pdispVal) copy.pdispVal->AddRef();
            break;
        default: break;
        }
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
    if (!dest || !src) return E_INVALIDARG;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
    if ((src->vt & VT_TYPEMASK) == VT_VARIANT) return VariantCopyInd(dest, src->pvarVal);
    VARIANT tmp;
    VariantInit(&tmp);
    if (HRESULT hr = convert(tmp, *src, 0, src->vt & VT_TYPEMASK); FAILED(hr)) return hr;
    VariantClear(dest);
    *dest = tmp;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, WORD flags, VARTYPE vt) {
    if (!dest || !src) return E_INVALIDARG;
    if (vt & (VT_BYREF | VT_ARRAY)) return DISP_E_BADVARTYPE;
    if (vt == VT_VARIANT) return VariantCopyInd(dest, src);
    VARIANT tmp;
    VariantInit(&tmp);
    if (HRESULT hr = convert(tmp, *src, flags, vt); FAILED(hr)) return hr;
    VariantClear(dest);  // dest may be src: tmp holds its own copy by now
    *dest = tmp;
    return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, WORD flags, VARTYPE vt) {
    return VariantChangeType(dest, src, flags, vt);
}

Variant Variant::fromInt(INT value) {
    Variant v;
    v.v_.vt = VT_INT;
    v.v_.intVal = value;
    return v;
}

Variant Variant::fromI4(LONG value) {
    Variant v;
    v.v_.vt = VT_I4;
    v.v_.lVal = value;
    return v;
}

Variant Variant::fromDouble(double value) {
    Variant v;
    v.v_.vt = VT_R8;
    v.v_.dblVal = value;
    return v;
}

Variant Variant::fromBool(bool value) {
    Variant v;
    v.v_.vt = VT_BOOL;
    v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::fromString(const QString& value) {
    Variant v;
    v.v_.vt = VT_BSTR;
    v.v_.bstrVal = SysAllocString(QStringView(value));
    return v;
}

Variant Variant::null() {
    Variant v;
    v.v_.vt = VT_NULL;
    return v;
}

Variant Variant::fromDispatch(IDispatch* value) {
    Variant v;
    v.v_.vt = VT_DISPATCH;
    v.v_.pdispVal = value;
    if (value) value->AddRef();
    return v;
}

Variant Variant::fromUnknown(IUnknown* value) {
    Variant v;
    v.v_.vt = VT_UNKNOWN;
    v.v_.punkVal = value;
    if (value) value->AddRef();
    return v;
}

QString Variant::toString() const {
    VARIANT text;
    VariantInit(&text);
    const HRESULT hr = VariantChangeType(&text, &v_, VARIANT_ALPHABOOL, VT_BSTR);
    if (FAILED(hr)) throw ComError(hr, systemErrorText(hr));
    QString result = toQString(text.bstrVal);
    VariantClear(&text);
    return result;
}

} // namespace jx::com
