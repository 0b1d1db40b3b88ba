#include "report/dataset/FieldDefinition.h"

#include "report/engine/data/BlankText.h"
#include "report/engine/data/FieldText.h"
#include "report/engine/data/TBlobField.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TFloatField.h"
#include "report/engine/data/TIntegerField.h"
#include "report/engine/data/TMemoField.h"
#include "report/engine/data/TWideStringField.h"

#include <algorithm>

namespace jx::dataset {

namespace {

constexpr int kDefaultSize = 10;
constexpr int kRecNumSize = 11;
constexpr int kAttachmentSize = 255;
constexpr int kLastSuffix = 1024;
// Digits of a double beyond this are never significant; a larger precision
// gives this many zeros rather than a format of any length.
constexpr int kMaxDecimals = 255;

int textSize(const RFieldStruRec& d, int declared) {
    if (d.fieldname.toLower() == u"recnum") return kRecNumSize;
    return declared;
}

int sizeFromText(const QString& size) {
    bool ok = false;
    const int value = data::trimBlanks(size).toInt(&ok, 10);
    return ok && value > 0 ? value : kDefaultSize;
}

QString decimalFormat(const QString& precision) {
    const int decimals = std::min(data::integerFromText(precision), kMaxDecimals);
    return QStringLiteral("#0.") + QString(std::max(decimals, 0), u'0');
}

} // namespace

std::unique_ptr<TField> NewField(const RFieldStruRec& d) {
    const QString& type = d.datatype;
    if (type == u"text" || type == u"文本") return std::make_unique<TMemoField>();
    if (data::trimBlanks(d.et).compare(u"COMBOBOX", Qt::CaseInsensitive) == 0) return std::make_unique<TMemoField>();
    if (type == u"image" || type == u"图像") return std::make_unique<TBlobField>();
    if (type == u"integer" || type == u"整数") return std::make_unique<TIntegerField>();
    if (type == u"decimal" || type == u"实数") {
        auto field = std::make_unique<TFloatField>();
        field->setDisplayFormat(decimalFormat(d.precision));
        return field;
    }
    if (type == u"attachment") return std::make_unique<TWideStringField>(textSize(d, kAttachmentSize));
    return std::make_unique<TWideStringField>(textSize(d, sizeFromText(d.size)));
}

QString FreeFieldName(const TFDMemTable& table, const QString& fieldname) {
    const QString name = data::isBlank(fieldname) ? QStringLiteral("__tmp") : fieldname;
    if (!table.FindField(name)) return name;
    for (int n = 1; n < kLastSuffix; ++n) {
        QString candidate = name + u'_' + QString::number(n);
        if (!table.FindField(candidate)) return candidate;
    }
    return name + u'_' + QString::number(kLastSuffix);
}

TField* DefineField(TFDMemTable& table, const RFieldStruRec& definition) {
    std::unique_ptr<TField> field = NewField(definition);
    field->setFieldName(FreeFieldName(table, definition.fieldname));
    field->setDisplayLabel(definition.chnname);
    return table.AddField(std::move(field));
}

} // namespace jx::dataset
