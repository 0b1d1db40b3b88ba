#pragma once
// Helpers for data-set XML tests: wrap fragments into data-set XML, load
// them into a collection, and describe tables as short texts.
#include "tests/support/QtPrinters.h"
#include "report/dataset/TQVXMLDataSets.h"

#include <QString>
#include <QStringList>

#include <memory>

class TFDMemTable;

namespace jx::test {

// <root><dataset id=..><fields>fields</fields>records</dataset></root>
QString dataSetXml(const QString& fields, const QString& records = {}, const QString& id = QStringLiteral("T"));

// Each field as "name:kind:size:format:label" (kind one of text, memo, blob,
// integer, float).
QStringList fieldsOf(const TFDMemTable& table);

// Each record as its values joined by "|": "∅" for an unset value, blobs as
// hexadecimal in angle brackets.
QStringList rowsOf(TFDMemTable& table);

// Parses into a collection without report; throws what the collection throws.
std::unique_ptr<TQVXMLDataSets> load(const QString& xml);

// The failure message of a parse, or "<loaded>".
QString failureOf(TQVXMLDataSets& sets, const QString& xml);

// The only (or the first) table of a text that loads.
struct Loaded {
    std::unique_ptr<TQVXMLDataSets> sets;
    TFDMemTable& table(int index = 0) const;
};
Loaded loaded(const QString& xml);

} // namespace jx::test
