/*
 * Builds data-set XML texts for tests, parses them into a TQVXMLDataSets collection, and turns
 * loaded tables into string lists that assertions can compare directly. load and loaded return an
 * owning pointer, so a table reference from Loaded::table is valid only while its Loaded lives.
 * failureOf turns a thrown jx::Exception into its message, so a failing parse can be checked
 * without a try block.
 */
#include "ReaderFixture.h"

#include "platform/core/Exception.h"
#include "report/dataset/TQVXMLDataSet.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TFloatField.h"

namespace jx::test {

QString dataSetXml(const QString& fields, const QString& records, const QString& id) {
    // The three-string arg fills %1, %2 and %3 in one pass, so markers inside the fields or
    // records text are not substituted again. The records follow the fields element inside the
    // dataset element.
    return QStringLiteral("<root><dataset id=\"%1\"><fields>%2</fields>%3</dataset></root>").arg(id, fields, records);
}

QStringList fieldsOf(const TFDMemTable& table) {
    QStringList out;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TField* f = table.Fields(i);
        QString kind;
        QString format;
        // A type other than these five leaves kind empty, so that entry's second part is blank.
        switch (f->DataType()) {
        case TFieldType::ftWideString: kind = QStringLiteral("text"); break;
        case TFieldType::ftMemo: kind = QStringLiteral("memo"); break;
        case TFieldType::ftBlob: kind = QStringLiteral("blob"); break;
        case TFieldType::ftInteger: kind = QStringLiteral("integer"); break;
        case TFieldType::ftFloat:
            kind = QStringLiteral("float");
            format = static_cast<const TFloatField*>(f)->DisplayFormat();
            break;
        }
        // The first arg fills name and kind, the next fills size, and the last fills format and
        // label. An integer field a of size 0 labelled A therefore reads "a:integer:0::A".
        out << QStringLiteral("%1:%2:%3:%4:%5").arg(f->FieldName(), kind).arg(f->Size()).arg(format, f->DisplayLabel());
    }
    return out;
}

QStringList rowsOf(TFDMemTable& table) {
    QStringList rows;
    // An inactive table gives no rows, and its cursor is not moved.
    if (!table.Active()) return rows;
    // Walks the table's own cursor, so the table is left at its end after the call.
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (int i = 0; i < table.FieldCount(); ++i) {
            const TField* f = table.Fields(i);
            if (f->IsNull()) values << QStringLiteral("∅");
            else if (f->DataType() == TFieldType::ftBlob) values << u'<' + QString::fromLatin1(f->AsBytes().toHex()) + u'>';
            else values << f->AsString();
        }
        rows << values.join(u'|');
    }
    return rows;
}

std::unique_ptr<TQVXMLDataSets> load(const QString& xml) {
    auto sets = std::make_unique<TQVXMLDataSets>();
    sets->setXML(xml);
    return sets;
}

// A parse that completes returns the marker text instead of a message. Exceptions of other types
// pass through to the caller.
QString failureOf(TQVXMLDataSets& sets, const QString& xml) {
    try {
        sets.setXML(xml);
    } catch (const jx::Exception& e) {
        return e.message();
    }
    return QStringLiteral("<loaded>");
}

// Needs a loaded entry at index. The reference points into the data sets that sets owns.
TFDMemTable& Loaded::table(int index) const { return *sets->GetItem(index).DataSet(); }

Loaded loaded(const QString& xml) { return Loaded{load(xml)}; }

} // namespace jx::test
