#include "tests/tools/webserver/ReplyDocuments.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace jx::test {

EnvelopeReply readEnvelope(const std::string& xml) {
    EnvelopeReply reply;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    int depth = 0;
    QString current;  // top-level element being read
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth == 1) {
                current = reader.name().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            if (depth >= 1) text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (--depth == 0) {
                if (current == QLatin1String("root") && !reply.root) reply.root = text.toStdString();
                if (current == QLatin1String("errmsg") && !reply.errmsg) reply.errmsg = text.toStdString();
            }
            break;
        default:
            break;
        }
    }
    reply.wellFormed = !reader.hasError();
    return reply;
}

DatasetReply readDataset(const std::string& xml) {
    DatasetReply reply;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    QString text;
    std::vector<std::string> row;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            text.clear();
            const auto name = reader.name();
            const auto attributes = reader.attributes();
            if (name == QLatin1String("dataset")) {
                ++reply.datasets;
                reply.id = attributes.value("id").toString().toStdString();
                reply.caption = attributes.value("caption").toString().toStdString();
            } else if (name == QLatin1String("f")) {
                FieldDefinition field;
                field.id = attributes.value("id").toString().toStdString();
                field.dt = attributes.value("dt").toString().toStdString();
                field.hasSz = attributes.hasAttribute("sz");
                field.sz = attributes.value("sz").toString().toStdString();
                field.hasPr = attributes.hasAttribute("pr");
                field.pr = attributes.value("pr").toString().toStdString();
                field.cp = attributes.value("cp").toString().toStdString();
                reply.fields.push_back(field);
            } else if (name == QLatin1String("tr")) {
                row.clear();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            const auto name = reader.name();
            if (name == QLatin1String("td")) row.push_back(text.toStdString());
            else if (name == QLatin1String("tr")) reply.rows.push_back(row);
            else if (name == QLatin1String("errmsg")) reply.errmsg = text.toStdString();
            break;
        }
        default:
            break;
        }
    }
    reply.wellFormed = !reader.hasError();
    reply.error = reader.errorString().toStdString();
    return reply;
}

const FieldDefinition& DatasetReply::field(const std::string& id) const {
    for (const auto& field : fields)
        if (field.id == id) return field;
    ADD_FAILURE() << "no field " << id;
    static const FieldDefinition none;
    return none;
}

std::size_t DatasetReply::column(const std::string& id) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].id == id) return i;
    ADD_FAILURE() << "no field " << id;
    return 0;
}

} // namespace jx::test
