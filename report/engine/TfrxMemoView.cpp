#include "report/engine/TfrxMemoView.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/format/MemoChineseFormats.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/script/TextTemplate.h"
#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"

#include <QDateTime>
#include <optional>

TfrxCustomMemoView::TfrxCustomMemoView(QObject* owner) : TfrxStretcheable(owner) {}
TfrxCustomMemoView::~TfrxCustomMemoView() = default;

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

std::optional<double> dateTimeSerialOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime: return jx::script::toSerial(v.toDateTime());
    case QMetaType::QDate: return jx::script::encodeDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return jx::script::encodeDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: return jx::script::parseDateTime(v.toString().trimmed());
    default: break;
    }
    if (isNumber(v)) return v.toDouble();
    return std::nullopt;
}

std::optional<bool> booleanOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isNumber(v)) return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    return std::nullopt;
}

} // namespace

QString TfrxCustomMemoView::FormatData(const QVariant& Value, const TfrxFormat* AFormat) const {
    if (!Value.isValid() || Value.isNull()) return {};
    const TfrxFormat& format = AFormat ? *AFormat : DisplayFormat;
    const auto& defaults = jx::format::DefaultNumberFormatSettings();
    if (HideZeros && isNumber(Value) && Value.toDouble() == 0) return {};

    switch (format.Kind) {
    case frx::fkNumeric:
        return jx::format::FormatNumericWithChineseCodes(Value, format.FormatStr, format.DecimalSeparator,
                                                         format.ThousandSeparator, defaults);
    case frx::fkDateTime:
        if (const auto serial = dateTimeSerialOf(Value)) {
            return format.FormatStr.isEmpty() ? jx::script::dateTimeToStr(*serial)
                                              : jx::script::formatDateTime(format.FormatStr, *serial);
        }
        break;
    case frx::fkBoolean: {
        const qsizetype comma = format.FormatStr.indexOf(u',');
        const auto flag = booleanOf(Value);
        if (comma >= 0 && flag) return *flag ? format.FormatStr.mid(comma + 1) : format.FormatStr.left(comma);
        break;
    }
    case frx::fkText: break;
    }
    return jx::format::PlainTextOf(Value, defaults);
}

std::shared_ptr<const TfrxAreaFill> TfrxCustomMemoView::HighlightFill(const TfrxHighlight& highlight) const {
    return PaintedFillOf(highlight.FillType, highlight.Fill, highlight.Color, FHighlightFill);
}

void TfrxCustomMemoView::TakeFlowedText(const QString& text) {
    FText = text;
    FFlowed = true;
}

// The data step of preparation.

void TfrxCustomMemoView::BeforePrint() {
    FSavedText = FText;
    FSaved = true;
    Value.clear();
}

void TfrxCustomMemoView::AfterPrint() {
    if (!FSaved) return;
    FText = FSavedText;
    FSaved = false;
}

void TfrxCustomMemoView::ClearExpressions() {
    FExpressions.reset();
    FTagFormats.clear();
    FExpressionsText.clear();
    FExpressionsDelimiters.clear();
}

bool TfrxCustomMemoView::SplitFormatTag(QString& expression, TfrxFormat& format) {
    // The tag is the last '#' outside quotes that follows a blank and names
    // a kind; "#13" and the like stay character codes.
    qsizetype tag = -1;
    QChar quote;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') quote = c;
        else if (c == u'#' && i > 0 && expression[i - 1].isSpace() && i + 1 < expression.size() &&
                 QStringLiteral("nNdDbB").contains(expression[i + 1]))
            tag = i;
    }
    if (tag < 0) return false;
    switch (expression[tag + 1].toLower().unicode()) {
    case u'n': format.Kind = frx::fkNumeric; break;
    case u'd': format.Kind = frx::fkDateTime; break;
    default: format.Kind = frx::fkBoolean; break;
    }
    format.FormatStr = expression.mid(tag + 2);
    expression = expression.left(tag).trimmed();
    return !expression.isEmpty();
}

const jx::script::TextTemplate& TfrxCustomMemoView::Expressions() {
    if (!FExpressions || FExpressionsText != FText || FExpressionsDelimiters != ExpressionDelimiters) {
        TfrxReport* report = Report();
        if (!report) throw jx::Exception(QStringLiteral("%1 不属于任何报表").arg(Name()));
        // Format tags come off before the expressions are compiled; each
        // compiled expression keeps its tag's format.
        const auto delimiters = jx::script::ExpressionDelimiters::parse(ExpressionDelimiters);
        QString text;
        std::vector<std::optional<TfrxFormat>> formats;
        const jx::script::TextTemplate written = jx::script::TextTemplate::split(FText, ExpressionDelimiters);
        for (const auto& part : written.parts()) {
            text += part.literal;
            if (part.expressionText.isEmpty()) continue;
            QString expression = part.expressionText;
            TfrxFormat format = DisplayFormat;
            const bool tagged = SplitFormatTag(expression, format);
            formats.push_back(tagged ? std::optional<TfrxFormat>(format) : std::nullopt);
            text += delimiters.open + (tagged ? expression : part.expressionText) + delimiters.close;
        }
        FExpressions = std::make_shared<const jx::script::TextTemplate>(
            jx::script::TextTemplate::compile(report->Script(), text, ExpressionDelimiters));
        FTagFormats.clear();
        std::size_t index = 0;
        for (const auto& part : FExpressions->parts()) {
            if (!part.expression) continue;
            if (index < formats.size() && formats[index]) FTagFormats.insert(part.expression.get(), *formats[index]);
            ++index;
        }
        FExpressionsText = FText;
        FExpressionsDelimiters = ExpressionDelimiters;
    }
    return *FExpressions;
}

void TfrxCustomMemoView::GetData() {
    if (IsDataField()) {
        // Once its band has appended blank rows, a data field prints empty
        // and is not read.
        if (auto* band = qobject_cast<TfrxDataBand*>(parent()); band && band->BlankCells) {
            SetMemo(QString());
            return;
        }
        TfrxDataSet* dataSet = DataSet();
        Value = dataSet->Value(DataField);
        SetMemo(DisplayFormat.Kind == frx::fkText && !HideZeros ? dataSet->DisplayText(DataField) : FormatData(Value));
        return;
    }
    if (!AllowExpressions || FFlowed) return;
    if (jx::format::MemoTextHoldsExpressions(FText, ExpressionDelimiters)) {
        const jx::script::TextTemplate& expressions = Expressions();
        if (!expressions.hasExpressions()) return;
        TfrxReport* report = Report();
        SetMemo(expressions.expand(report->Script(), [this](const jx::script::Value& v, const jx::script::Expression& e) {
            Value = v.toVariant();
            if (auto tag = FTagFormats.constFind(&e); tag != FTagFormats.constEnd()) return FormatData(v.toVariant(), &*tag);
            return DisplayFormat.Kind == frx::fkText && !HideZeros ? v.toString() : FormatData(v.toVariant());
        }));
    } else if (DisplayFormat.Kind == frx::fkNumeric) {
        SetMemo(jx::format::ConvertPlainMemoText(FText, DisplayFormat.FormatStr));
    }
}
