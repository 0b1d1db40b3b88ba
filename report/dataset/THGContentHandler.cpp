#include "report/dataset/THGContentHandler.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/dataset/FieldDefinition.h"
#include "report/dataset/LastErrMsg.h"
#include "report/dataset/TQVXMLDataSet.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "report/engine/data/BlankText.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TField.h"

#include <QVarLengthArray>

#include <algorithm>
#include <string_view>

namespace {

bool isNumeric(const TField& field) {
    return field.DataType() == TFieldType::ftInteger || field.DataType() == TFieldType::ftFloat;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Blanks are ASCII, so UTF-8 text is blank exactly when its bytes are.
bool isBlank(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) <= 0x20; });
}

std::string_view view(QUtf8StringView name) { return {name.data(), std::size_t(name.size())}; }
std::string_view view(const QByteArray& name) { return {name.constData(), std::size_t(name.size())}; }

} // namespace

void LoadHexToBlob(TField& field, QByteArrayView text) {
    if (isBlank(text)) return;
    QVarLengthArray<char, 512> bytes(text.size() / 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            throw jx::Exception(QStringLiteral("invalid hexadecimal digits at byte %1 of a blob value").arg(i + 1));
        }
        bytes[i] = char(high << 4 | low);
    }
    field.setAsBytes(QByteArrayView(bytes.constData(), bytes.size()));
}

THGContentHandler::THGContentHandler(const RFieldStruRec& fieldStruRec, const QString& recFlag,
                                     const QString& dataFlag)
    : FieldStruRec(fieldStruRec), FRecFlag(recFlag.toUtf8()), FDataFlag(dataFlag.toUtf8()) {}

bool THGContentHandler::tableOpen() const { return FDataSet && FDataSet->Active(); }

void THGContentHandler::characters(QUtf8StringView text) {
    FCurrNodeValue.append(text.data(), std::size_t(text.size()));
}

void THGContentHandler::startElement(QUtf8StringView localName, const SAXAttributes& attributes) {
    FCurrNodeValue.clear();  // keeps the capacity for the next element
    const std::string_view name = view(localName);
    if (name == "dataset") {
        startDataSet(attributes);
    } else if (name == "f") {
        readShortForm(attributes);
        CreateField();
    } else if (name == view(FRecFlag)) {
        if (tableOpen()) FDataSet->Append();
        ValueIndex = 0;
    }
}

void THGContentHandler::endElement(QUtf8StringView localName) {
    const std::string_view name = view(localName);
    if (name == "fieldname") {
        FieldStruRec.fieldname = currentText();
    } else if (name == "datatype") {
        FieldStruRec.datatype = currentText();
    } else if (name == "size") {
        FieldStruRec.size = currentText();
    } else if (name == "precision") {
        FieldStruRec.precision = currentText();
    } else if (name == view(FDataFlag)) {
        storeValue();
    } else if (name == "field") {
        CreateField();
    } else if (name == view(FRecFlag)) {
        if (tableOpen()) FDataSet->Post();
    } else if (name == "fields") {
        if (FDataSet && !FDataSet->Active()) FDataSet->Open();
    } else if (name == "dataset") {
        if (FQVXMLDataSet) FQVXMLDataSet->InitDataSet();
    } else if (name == "errmsg") {
        reportServerError();
    }
}

void THGContentHandler::startDataSet(const SAXAttributes& attributes) {
    QString id;
    QString caption;
    for (int i = 0; i < attributes.length(); ++i) {
        const QUtf8StringView attribute = attributes.localName(i);
        if (attribute == "id") id = attributes.value(i);
        else if (attribute == "caption") caption = attributes.value(i);
    }
    if (jx::data::isBlank(caption)) caption = id;
    if (!FQVXMLDataSets) return;
    FQVXMLDataSet = &FQVXMLDataSets->Add(id, caption);
    FDataSet = FQVXMLDataSet->DataSet();
}

void THGContentHandler::readShortForm(const SAXAttributes& attributes) {
    FieldStruRec = RFieldStruRec::shortFormDefaults();
    for (int i = 0; i < attributes.length(); ++i) {
        const QUtf8StringView attribute = attributes.localName(i);
        if (attribute == "id") FieldStruRec.fieldname = attributes.value(i);
        else if (attribute == "dt") FieldStruRec.datatype = attributes.value(i);
        else if (attribute == "sz") FieldStruRec.size = attributes.value(i);
        else if (attribute == "pr") FieldStruRec.precision = attributes.value(i);
        else if (attribute == "et") FieldStruRec.et = attributes.value(i);
        else if (attribute == "cp") FieldStruRec.chnname = attributes.value(i);
    }
}

void THGContentHandler::CreateField() {
    if (!FDataSet || FDataSet->Active()) return;  // definitions after "fields" define nothing
    jx::dataset::DefineField(*FDataSet, FieldStruRec);
}

void THGContentHandler::storeValue() {
    if (tableOpen()) {
        TField* field = FDataSet->Fields(ValueIndex);  // throws beyond the last field
        if (FDataSet->State() == TFDMemTable::TDataSetState::dsInsert) SetFieldValue(*field, QByteArrayView(FCurrNodeValue.data(), qsizetype(FCurrNodeValue.size())));
    }
    ++ValueIndex;
}

void THGContentHandler::SetFieldValue(TField& field, QByteArrayView text) {
    try {
        if (text == "null") {
            field.setAsUtf8(isNumeric(field) ? QByteArrayView("0") : QByteArrayView());
        } else if (field.DataType() == TFieldType::ftBlob) {
            LoadHexToBlob(field, text);
        } else if (isNumeric(field) && isBlank(text)) {
            field.setAsUtf8("0");
        } else {
            field.setAsUtf8(text);
        }
    } catch (const std::exception&) {
        // A value that does not convert never ends the parse.
        if (isNumeric(field)) field.setAsUtf8("0");
    }
}

void THGContentHandler::reportServerError() {
    const QString text = currentText();
    if (jx::data::isBlank(text)) return;
    jx::dataset::setLastErrMsg(text);
    jx::desktop::showMessageBox(text, QString(), jx::desktop::Icon::Information);
    throw jx::Exception(text);
}
