#pragma once
// Generated data-set XML of one data set with 10 fields of mixed kinds
// (integers, decimals, short and Chinese texts, a memo, a small image).
#include <QString>

namespace jx::bench {

QString sampleDataSetXml(int records);

} // namespace jx::bench
