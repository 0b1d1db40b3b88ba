#include "report/engine/template/StoredProperty.h"

#include "platform/core/Exception.h"
#include "report/engine/data/AsciiCase.h"

#include <QByteArray>
#include <QColor>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace jx::engine {

namespace {

bool kindOf(const QMetaProperty& p, PropertyKind& kind) {
    if (p.isEnumType()) {
        kind = p.isFlagType() ? PropertyKind::Flags : PropertyKind::Enum;
        return true;
    }
    switch (p.metaType().id()) {
    case QMetaType::QString: kind = PropertyKind::String; return true;
    case QMetaType::QStringList: kind = PropertyKind::StringList; return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: kind = PropertyKind::Integer; return true;
    case QMetaType::Double:
    case QMetaType::Float: kind = PropertyKind::Float; return true;
    case QMetaType::Bool: kind = PropertyKind::Boolean; return true;
    case QMetaType::QColor: kind = PropertyKind::Color; return true;
    case QMetaType::QByteArray: kind = PropertyKind::Binary; return true;
    default: return false;
    }
}

bool isStoredProperty(const QMetaProperty& p) { return p.isReadable() && p.isWritable() && p.isStored(); }

void addProperty(QVector<StoredProperty>& out, const QString& prefix, QVector<QMetaProperty> path,
                 const QMetaProperty& p) {
    path.push_back(p);
    const QString name = prefix + QLatin1String(p.name());
    const QMetaObject* gadget = p.metaType().metaObject();
    if (gadget && (p.metaType().flags() & QMetaType::IsGadget)) {
        for (int i = 0; i < gadget->propertyCount(); ++i) {
            const QMetaProperty member = gadget->property(i);
            if (isStoredProperty(member)) addProperty(out, name + QLatin1Char('.'), path, member);
        }
        return;
    }
    StoredProperty sp;
    if (!kindOf(p, sp.kind)) return;
    sp.name = name;
    sp.type = p.metaType();
    if (p.isEnumType()) sp.enumerator = p.enumerator();
    sp.path = std::move(path);
    out.push_back(std::move(sp));
}

[[noreturn]] void badValue(const StoredProperty& p, const QString& text, const QString& why = QString()) {
    QString message = QStringLiteral("属性 %1 的值“%2”无效").arg(p.name, text);
    if (!why.isEmpty()) message += QStringLiteral("：") + why;
    throw jx::Exception(message);
}

QString shortestDouble(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

QVector<StoredProperty> storedProperties(const QMetaObject& meta) {
    QVector<StoredProperty> out;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        if (qstrcmp(p.name(), "objectName") == 0 || !isStoredProperty(p)) continue;
        addProperty(out, QString(), {}, p);
    }
    return out;
}

const StoredProperty* findStoredProperty(const QVector<StoredProperty>& properties, QStringView name) {
    for (const StoredProperty& p : properties)
        if (jx::data::sameTextAscii(p.name, name)) return &p;
    return nullptr;
}

QVariant StoredProperty::read(const QObject& object) const {
    QVariant v = path.front().read(&object);
    for (qsizetype k = 1; k < path.size(); ++k) v = path[k].readOnGadget(v.constData());
    return v;
}

void StoredProperty::write(QObject& object, const QVariant& value) const {
    QVariant converted = value;
    if (kind == PropertyKind::Enum || kind == PropertyKind::Flags) {
        converted = value.metaType() == type ? value : enumVariant(value.toInt());
    } else if (converted.metaType() != type && !converted.convert(type)) {
        badValue(*this, value.toString());
    }
    if (path.size() == 1) {
        if (!path.front().write(&object, converted)) badValue(*this, value.toString());
        return;
    }
    // Value types are copied out, changed and written back level by level.
    QVector<QVariant> chain{path.front().read(&object)};
    for (qsizetype k = 1; k + 1 < path.size(); ++k) chain.push_back(path[k].readOnGadget(chain.back().constData()));
    if (!path.back().writeOnGadget(chain.back().data(), converted)) badValue(*this, value.toString());
    for (qsizetype k = chain.size() - 1; k >= 1; --k) path[k].writeOnGadget(chain[k - 1].data(), chain[k]);
    if (!path.front().write(&object, chain.front())) badValue(*this, value.toString());
}

int StoredProperty::enumValue(const QVariant& value) const {
    if (value.metaType() == type && type.sizeOf() == int(sizeof(int))) return *static_cast<const int*>(value.constData());
    return value.toInt();
}

QVariant StoredProperty::enumVariant(int value) const {
    if (type.sizeOf() != int(sizeof(int))) return QVariant(value);
    return QVariant(type, &value);
}

QString StoredProperty::text(const QObject& object) const {
    const QVariant v = read(object);
    switch (kind) {
    case PropertyKind::String: return v.toString();
    case PropertyKind::StringList: return v.toStringList().join(QLatin1Char('\n'));
    case PropertyKind::Integer: return QString::number(v.toLongLong());
    case PropertyKind::Float: return shortestDouble(v.toDouble());
    case PropertyKind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PropertyKind::Enum: {
        const int value = enumValue(v);
        const char* key = enumerator.valueToKey(value);
        return key ? QString::fromLatin1(key) : QString::number(value);
    }
    case PropertyKind::Flags: return QString::fromLatin1(enumerator.valueToKeys(enumValue(v)));
    case PropertyKind::Color: {
        const QColor c = v.value<QColor>();
        if (!c.isValid()) return QStringLiteral("clNone");
        return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    case PropertyKind::Binary: return QString::fromLatin1(v.toByteArray().toBase64());
    }
    return {};
}

QVariant StoredProperty::parseText(const QString& text) const {
    QVariant value;
    switch (kind) {
    case PropertyKind::String: value = text; break;
    case PropertyKind::StringList: {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        value = text.isEmpty() ? QStringList() : text.split(lineBreak);
        break;
    }
    case PropertyKind::Integer: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok) badValue(*this, text, QStringLiteral("不是整数"));
        if (type.id() == QMetaType::Int && (n < INT_MIN || n > INT_MAX)) badValue(*this, text, QStringLiteral("超出范围"));
        if (type.id() == QMetaType::UInt && (n < 0 || n > qlonglong(UINT_MAX)))
            badValue(*this, text, QStringLiteral("超出范围"));
        value = n;
        break;
    }
    case PropertyKind::Float: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) badValue(*this, text, QStringLiteral("不是数字"));
        value = d;
        break;
    }
    case PropertyKind::Boolean: {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) value = true;
        else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) value = false;
        else badValue(*this, text, QStringLiteral("应为 True 或 False"));
        break;
    }
    case PropertyKind::Enum: {
        bool ok = false;
        int n = enumerator.keyToValue(text.trimmed().toLatin1().constData(), &ok);
        if (!ok) n = text.trimmed().toInt(&ok);
        if (!ok || !enumerator.valueToKey(n)) badValue(*this, text, QStringLiteral("不是可选的值"));
        value = enumVariant(n);
        break;
    }
    case PropertyKind::Flags: {
        const QString t = text.trimmed();
        int n = 0;
        if (!t.isEmpty()) {
            bool ok = false;
            n = enumerator.keysToValue(t.toLatin1().constData(), &ok);
            if (!ok) badValue(*this, text, QStringLiteral("不是可选的值"));
        }
        value = enumVariant(n);
        break;
    }
    case PropertyKind::Color: {
        const QString t = text.trimmed();
        QColor c;
        if (t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) != 0) {
            c = QColor::fromString(t);
            if (!c.isValid()) badValue(*this, text, QStringLiteral("不是颜色"));
        }
        value = c;
        break;
    }
    case PropertyKind::Binary: {
        const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) badValue(*this, text.left(40), QStringLiteral("不是 Base64 数据"));
        value = *decoded;
        break;
    }
    }
    return value;
}

void StoredProperty::setText(QObject& object, const QString& text) const { write(object, parseText(text)); }

} // namespace jx::engine
