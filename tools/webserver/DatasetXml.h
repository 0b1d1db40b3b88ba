#pragma once
// A query result as data-set XML: one "dataset" with short-form field
// definitions ("f": id, dt, sz, pr, cp) and one "tr" of "td" values per row.
#include <string>

#include "tools/webserver/SqlQuery.h"

namespace jx::tools {

enum class FieldKind { Integer, Decimal, Varchar, Text, Image };

struct FieldSpec {
    FieldKind kind = FieldKind::Varchar;
    int size = 0;       // characters, for Varchar
    int precision = 0;  // decimals shown, for Decimal
};

// The field kind that carries a column's values without loss, from its declared
// type and the values it holds: 32-bit integers as "integer", other numbers as
// "decimal" (declared scale, else the decimals the values need, 2 to 6), all
// blobs as "image", everything else as text ("varchar" sized to the longest
// value or the declared length, "text" beyond 4000 characters).
FieldSpec describeColumn(const SqlResult& result, std::size_t column);

// The data set's id and caption: datasetName when given, else the table of the
// first column, else "data"; made a valid data-set name.
std::string datasetNameFor(const SqlResult& result, const std::string& datasetName);

// The whole reply document. NULL is written as "null", blobs as upper-case hex.
std::string datasetXml(const SqlResult& result, const std::string& datasetName);

} // namespace jx::tools
