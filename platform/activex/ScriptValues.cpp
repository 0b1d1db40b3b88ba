#include "platform/activex/ScriptValues.h"

#include "platform/activex/CallFailure.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace jx::activex {

using namespace jx::com;

namespace {

const QString kType = QStringLiteral("type");
constexpr double kMsPerDay = 86400000.0;

QJsonObject tagged(const QString& type) { return QJsonObject{{kType, type}}; }

QJsonValue number(double value) {
    if (std::isfinite(value)) return value;
    const QString text = std::isnan(value) ? QStringLiteral("NaN")
                         : value > 0       ? QStringLiteral("Infinity")
                                           : QStringLiteral("-Infinity");
    return QJsonObject{{kType, QStringLiteral("double")}, {QStringLiteral("text"), text}};
}

double nonFinite(const QString& text) {
    if (text == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
}

// Automation dates count days from 30 December 1899, local time.
QDateTime dateOrigin() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QJsonValue dateValue(DATE date) {
    const QDateTime at = dateOrigin().addMSecs(static_cast<qint64>(std::llround(date * kMsPerDay)));
    return QJsonObject{{kType, QStringLiteral("date")}, {QStringLiteral("time"), double(at.toMSecsSinceEpoch())}};
}

Variant fromDate(double msSinceEpoch) {
    Variant v;
    v.get()->vt = VT_DATE;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msSinceEpoch));
    v.get()->date = double(dateOrigin().msecsTo(at)) / kMsPerDay;
    return v;
}

QJsonValue textOf(const VARIANT& value) {
    Variant text;
    if (FAILED(VariantChangeType(text.get(), &value, 0, VT_BSTR))) return tagged(QStringLiteral("empty"));
    return toQString(text.get()->bstrVal);
}

} // namespace

QJsonValue toScript(const VARIANT& in, ObjectIds& objects) {
    if (in.vt & VT_BYREF) {
        Variant direct;
        if (FAILED(VariantCopyInd(direct.get(), &in))) return tagged(QStringLiteral("empty"));
        return toScript(*direct.get(), objects);
    }
    switch (in.vt) {
    case VT_EMPTY:
    case VT_ERROR:  // a missing optional value
        return tagged(QStringLiteral("empty"));
    case VT_NULL:
        return tagged(QStringLiteral("null"));
    case VT_BSTR:
        return toQString(in.bstrVal);
    case VT_BOOL:
        return in.boolVal != VARIANT_FALSE;
    case VT_I1: return double(in.cVal);
    case VT_UI1: return double(in.bVal);
    case VT_I2: return double(in.iVal);
    case VT_UI2: return double(in.uiVal);
    case VT_I4: return double(in.lVal);
    case VT_UI4: return double(in.ulVal);
    case VT_INT: return double(in.intVal);
    case VT_UINT: return double(in.uintVal);
    case VT_I8: return double(in.llVal);
    case VT_UI8: return double(in.ullVal);
    case VT_R4: return number(in.fltVal);
    case VT_R8: return number(in.dblVal);
    case VT_CY: return double(in.cyVal.int64) / 10000.0;
    case VT_DATE: return dateValue(in.date);
    case VT_DISPATCH:
        if (!in.pdispVal) return tagged(QStringLiteral("null"));
        return objects.adopt(ComPtr<IDispatch>(in.pdispVal));
    case VT_UNKNOWN: {
        if (!in.punkVal) return tagged(QStringLiteral("null"));
        ComPtr<IDispatch> dispatch = ComPtr<IUnknown>(in.punkVal).query<IDispatch>(IID_IDispatch);
        if (!dispatch) return tagged(QStringLiteral("empty"));
        return objects.adopt(std::move(dispatch));
    }
    default:
        return textOf(in);
    }
}

Variant fromScript(const QJsonValue& value, const ObjectIds& objects) {
    switch (value.type()) {
    case QJsonValue::String:
        return Variant::fromString(value.toString());
    case QJsonValue::Bool:
        return Variant::fromBool(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (d == std::trunc(d) && d >= std::numeric_limits<LONG>::min() && d <= std::numeric_limits<LONG>::max())
            return Variant::fromI4(static_cast<LONG>(d));
        return Variant::fromDouble(d);
    }
    case QJsonValue::Null:
        return Variant::null();
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        const QString type = o.value(kType).toString();
        if (type == QLatin1String("empty")) return Variant();
        if (type == QLatin1String("null")) return Variant::null();
        if (type == QLatin1String("double")) return Variant::fromDouble(nonFinite(o.value(QStringLiteral("text")).toString()));
        if (type == QLatin1String("date")) return fromDate(o.value(QStringLiteral("time")).toDouble());
        if (type == QLatin1String("object")) {
            if (IDispatch* object = objects.find(o.value(QStringLiteral("id")).toInteger()))
                return Variant::fromDispatch(object);
        }
        break;
    }
    default:
        break;
    }
    throw ScriptError(QStringLiteral("Type mismatch"));
}

} // namespace jx::activex
