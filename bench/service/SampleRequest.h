#pragma once
// A print request that carries its template and its data: one data band
// over `rows` records of a goods data set, three memos a row.
#include <QString>

namespace jx::bench {

QString sampleRequest(const char* command, int rows, const QString& token);

} // namespace jx::bench
