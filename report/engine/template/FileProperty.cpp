#include "report/engine/template/FileProperty.h"

#include "report/engine/data/AsciiCase.h"
#include "report/engine/template/FormatColors.h"
#include "report/engine/template/PictureData.h"

#include <QColor>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <memory>

namespace jx::engine {

namespace {

using jx::data::sameTextAscii;

bool sameTextAscii(QStringView a, QLatin1StringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<double> decimalOf(const QString& raw) {
    QString text = raw.trimmed();
    // Windows machines with a decimal comma wrote "18,89765".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

QString decimalText(double v) {
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// Set values: a number, "[ftLeft,ftTop]", "ftLeft, ftTop" or "ftLeft|ftTop".
std::optional<int> flagsOf(const QMetaEnum& e, const QString& raw) {
    QString text = raw.trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok) return n;
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) text = text.mid(1, text.size() - 2);
    static const QRegularExpression separators(QStringLiteral("[,|\\s]+"));
    int value = 0;
    for (const QString& key : text.split(separators, Qt::SkipEmptyParts)) {
        bool found = false;
        for (int k = 0; k < e.keyCount() && !found; ++k) {
            if (sameTextAscii(key, QLatin1String(e.key(k)))) {
                value |= e.value(k);
                found = true;
            }
        }
        if (!found) return std::nullopt;
    }
    return value;
}

std::optional<int> enumOf(const QMetaEnum& e, const QString& raw) {
    const QString text = raw.trimmed();
    for (int k = 0; k < e.keyCount(); ++k)
        if (sameTextAscii(text, QLatin1String(e.key(k)))) return e.value(k);
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && e.valueToKey(n)) return n;
    return std::nullopt;
}

QStringList linesOf(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    if (text.isEmpty()) return {};
    QStringList lines = text.split(lineBreak);
    // A list written with a line end after its last line.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

} // namespace

std::optional<QVariant> FileProperty::parse(const QString& text) const {
    const StoredProperty& p = *property;
    switch (spelling) {
    case FileSpelling::FontHeight: {
        const auto h = decimalOf(text);
        if (!h) return std::nullopt;
        // Negative: the character height in pixels; positive: the cell height.
        return QVariant(std::abs(*h) * 72.0 / 96.0);
    }
    case FileSpelling::PictureStream: {
        const auto bytes = bytesFromHex(text);
        if (!bytes) return std::nullopt;
        return QVariant(pictureFromStream(*bytes));
    }
    case FileSpelling::Hex: {
        const auto bytes = bytesFromHex(text);
        if (!bytes) return std::nullopt;
        return QVariant(*bytes);
    }
    case FileSpelling::Lines:
        if (p.kind == PropertyKind::StringList) return QVariant(linesOf(text));
        return QVariant(text);
    case FileSpelling::Plain: break;
    }
    switch (p.kind) {
    case PropertyKind::String: return QVariant(text);
    case PropertyKind::StringList: return QVariant(linesOf(text));
    case PropertyKind::Integer: {
        const auto d = decimalOf(text);
        if (!d || *d != std::floor(*d)) return std::nullopt;
        if (p.type.id() == QMetaType::Int && (*d < INT_MIN || *d > INT_MAX)) return std::nullopt;
        if (p.type.id() == QMetaType::UInt && (*d < 0 || *d > double(UINT_MAX))) return std::nullopt;
        return QVariant(qlonglong(*d));
    }
    case PropertyKind::Float: {
        const auto d = decimalOf(text);
        if (!d) return std::nullopt;
        return QVariant(fileToObject(unit, *d));
    }
    case PropertyKind::Boolean: {
        const QString t = text.trimmed();
        if (sameTextAscii(t, QLatin1String("True")) || t == QLatin1String("1")) return QVariant(true);
        if (sameTextAscii(t, QLatin1String("False")) || t == QLatin1String("0")) return QVariant(false);
        return std::nullopt;
    }
    case PropertyKind::Enum: {
        const auto n = enumOf(p.enumerator, text);
        if (!n) return std::nullopt;
        return p.enumVariant(*n);
    }
    case PropertyKind::Flags: {
        const auto n = flagsOf(p.enumerator, text);
        if (!n) return std::nullopt;
        return p.enumVariant(*n);
    }
    case PropertyKind::Color: {
        const auto c = colorFromFile(text);
        if (!c) return std::nullopt;
        return QVariant(*c);
    }
    case PropertyKind::Binary: {
        const auto bytes = bytesFromHex(text);
        if (!bytes) return std::nullopt;
        return QVariant(*bytes);
    }
    }
    return std::nullopt;
}

QString FileProperty::text(const QObject& object) const {
    const StoredProperty& p = *property;
    const QVariant v = p.read(object);
    switch (spelling) {
    case FileSpelling::FontHeight: return QString::number(-qRound(v.toDouble() * 96.0 / 72.0));
    case FileSpelling::PictureStream: return hexOf(streamOfPicture(v.toByteArray()));
    case FileSpelling::Hex: return hexOf(v.toByteArray());
    case FileSpelling::Lines:
        if (p.kind == PropertyKind::StringList) return v.toStringList().join(QLatin1String("\r\n"));
        return v.toString();
    case FileSpelling::Plain: break;
    }
    switch (p.kind) {
    case PropertyKind::String: return v.toString();
    case PropertyKind::StringList: return v.toStringList().join(QLatin1String("\r\n"));
    case PropertyKind::Integer: return QString::number(v.toLongLong());
    case PropertyKind::Float: return decimalText(objectToFile(unit, v.toDouble()));
    case PropertyKind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PropertyKind::Enum: {
        const int n = p.enumValue(v);
        const char* key = p.enumerator.valueToKey(n);
        return key ? QString::fromLatin1(key) : QString::number(n);
    }
    case PropertyKind::Flags: return QString::number(p.enumValue(v));
    case PropertyKind::Color: return colorToFile(v.value<QColor>());
    case PropertyKind::Binary: return hexOf(v.toByteArray());
    }
    return {};
}

FileProperties::FileProperties(const QMetaObject& meta) : FMeta(&meta), FStored(storedProperties(meta)) {
    for (const StoredProperty& p : FStored) {
        FileProperty fp;
        fp.property = &p;
        fp.fileName = p.name;
        fp.unit = fileUnitOf(meta, p.name);
        if (p.name == QLatin1String("Font.Size") || p.name.endsWith(QLatin1String(".Font.Size"))) {
            fp.fileName = p.name.chopped(4) + QStringLiteral("Height");
            fp.spelling = FileSpelling::FontHeight;
        } else if (p.kind == PropertyKind::Binary && p.name == QLatin1String("Picture")) {
            fp.fileName = QStringLiteral("Picture.PropData");
            fp.spelling = FileSpelling::PictureStream;
        } else if (p.kind == PropertyKind::Binary) {
            fp.spelling = FileSpelling::Hex;
        } else if (p.kind == PropertyKind::StringList || p.name == QLatin1String("ScriptText")) {
            fp.fileName = p.name + QLatin1String(".Text");
            fp.spelling = FileSpelling::Lines;
        }
        FItems.push_back(fp);
    }
}

std::optional<FileProperty> FileProperties::find(const QString& attribute) const {
    for (const FileProperty& fp : FItems)
        if (sameTextAscii(fp.fileName, attribute)) return fp;
    // Older and alternative names of the same properties.
    auto renamed = [&](const QString& property) -> std::optional<FileProperty> {
        for (const FileProperty& fp : FItems) {
            if (fp.property->name != property) continue;
            FileProperty copy = fp;
            copy.fileName = attribute;
            return copy;
        }
        return std::nullopt;
    };
    static const QLatin1String memoNames[] = {QLatin1String("Memo.Text"), QLatin1String("Memo.UTF8"),
                                              QLatin1String("Memo.UTF8W"), QLatin1String("Lines.Text")};
    for (const QLatin1String& n : memoNames)
        if (sameTextAscii(attribute, n)) return renamed(QStringLiteral("Text"));
    // A font's size in points (written beside Font.Height when it falls
    // between whole pixels).
    if (attribute.endsWith(QLatin1String("Font.Size"), Qt::CaseInsensitive)) {
        for (const FileProperty& fp : FItems) {
            if (!sameTextAscii(fp.property->name, attribute)) continue;
            FileProperty copy = fp;
            copy.fileName = attribute;
            copy.spelling = FileSpelling::Plain;
            return copy;
        }
    }
    // Later writers keep a view's fill colour in its brush fill.
    if (sameTextAscii(attribute, QLatin1String("Fill.BackColor"))) {
        if (auto fp = renamed(QStringLiteral("Color"))) return fp;
    }
    if (sameTextAscii(attribute, QLatin1String("Highlight.Fill.BackColor"))) {
        if (auto fp = renamed(QStringLiteral("Highlight.Color"))) return fp;
    }
    if (sameTextAscii(attribute, QLatin1String("ScriptText"))) {
        if (auto fp = renamed(QStringLiteral("ScriptText"))) return fp;
    }
    return std::nullopt;
}

const FileProperties& FileProperties::of(const QMetaObject& meta) {
    static QMutex mutex;
    static QHash<const QMetaObject*, std::shared_ptr<const FileProperties>> cache;
    QMutexLocker lock(&mutex);
    auto& slot = cache[&meta];
    if (!slot) slot = std::make_shared<const FileProperties>(meta);
    return *slot;
}

bool isKnownFileAttribute(const QString& attribute) {
    // Groups of members the Windows engine writes and we keep.
    static const QLatin1String groups[] = {
        QLatin1String("Font."),          QLatin1String("Frame."),        QLatin1String("Fill."),
        QLatin1String("DisplayFormat."), QLatin1String("Highlight."),    QLatin1String("PrintOptions."),
        QLatin1String("PreviewOptions."), QLatin1String("ReportOptions."), QLatin1String("EngineOptions."),
        QLatin1String("Picture."),       QLatin1String("BackPicture."),  QLatin1String("ColumnPositions."),
        QLatin1String("HGuides."),       QLatin1String("VGuides."),      QLatin1String("Memo."),
        QLatin1String("Restrictions"),   QLatin1String("Gradient"),      QLatin1String("Formats"),
        QLatin1String("Style"),          QLatin1String("DataSet"),       QLatin1String("Params."),
        QLatin1String("SQL."),           QLatin1String("Lines."),        QLatin1String("Items."),
        QLatin1String("Fields."),        QLatin1String("Variables."),
    };
    for (const QLatin1String& g : groups)
        if (attribute.startsWith(g, Qt::CaseInsensitive)) return true;
    // Event handler names ("OnBeforePrint", "OnClick") are kept as written.
    if (attribute.size() > 2 && attribute.startsWith(QLatin1String("On")) && attribute[2].isUpper()) return true;
    static const QLatin1String names[] = {
        QLatin1String("Name"),          QLatin1String("Version"),        QLatin1String("DotMatrixReport"),
        QLatin1String("IniFile"),       QLatin1String("Preview"),        QLatin1String("PropData"),
        QLatin1String("OldStyleProgress"), QLatin1String("StoreInDFM"),  QLatin1String("ParentReport"),
        QLatin1String("ParentFont"),    QLatin1String("FillType"),       QLatin1String("GroupIndex"),
        QLatin1String("AllowVectorExport"), QLatin1String("Tag"),        QLatin1String("Hint"),
        QLatin1String("URL"),           QLatin1String("Cursor"),         QLatin1String("Description"),
        QLatin1String("ShowHint"),      QLatin1String("Editable"),       QLatin1String("AllowHTMLTags"),
        QLatin1String("BrushStyle"),    QLatin1String("WysiwygMemo"),    QLatin1String("UseDefaultCharset"),
        QLatin1String("Duplex"),        QLatin1String("Bin"),            QLatin1String("BinOtherPages"),
        QLatin1String("LargeDesignHeight"), QLatin1String("MirrorMargins"), QLatin1String("MirrorMode"),
        QLatin1String("PrintIfEmpty"),  QLatin1String("ParentFont"),     QLatin1String("Frame"),
        QLatin1String("ExpandToPage"),  QLatin1String("PageCount"),      QLatin1String("Font"),
        QLatin1String("BackPictureVisible"), QLatin1String("BackPicturePrintable"), QLatin1String("HideIfSingleDataRecord"),
        QLatin1String("OutlineText"),   QLatin1String("Vertical"),       QLatin1String("ReportOptions"),
        QLatin1String("ProcessAt"),     QLatin1String("Formats"),        QLatin1String("FirstParagraphText"),
        QLatin1String("Duplicates"),    QLatin1String("Processing"),     QLatin1String("Quality"),
        // Measures of objects that have none in our engine (the data page).
        QLatin1String("Left"),          QLatin1String("Top"),            QLatin1String("Width"),
        QLatin1String("Height"),
    };
    for (const QLatin1String& n : names)
        if (sameTextAscii(attribute, n)) return true;
    return false;
}

} // namespace jx::engine
