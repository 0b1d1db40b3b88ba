#pragma once
// The data field that a field definition of data-set XML gives: its kind,
// size and display format, and the name and label it takes in its table.
#include "report/dataset/RFieldStruRec.h"

#include <memory>

class TField;
class TFDMemTable;

namespace jx::dataset {

// The field of the definition's kind, unnamed. Throws when a "decimal"
// definition's precision is not a whole number.
std::unique_ptr<TField> NewField(const RFieldStruRec& definition);

// The name a field defined as `fieldname` takes in the table: "__tmp" for a
// blank name; when the name is taken (ignoring case), the name with "_1" up
// to "_1023" behind it, the first one free, or else "_1024".
QString FreeFieldName(const TFDMemTable& table, const QString& fieldname);

// Defines the field in the (closed) table: kind, name and label. Throws
// when the definition or the name is refused.
TField* DefineField(TFDMemTable& table, const RFieldStruRec& definition);

} // namespace jx::dataset
