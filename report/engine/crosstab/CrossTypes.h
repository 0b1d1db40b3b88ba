#pragma once
// How a cross table sums the values of a cell and orders its header values,
// numbered as templates store them in the cross table's memo data.
#include <QObject>

namespace frxcross {
Q_NAMESPACE

enum TfrxCrossFunction { cfNone, cfSum, cfMin, cfMax, cfAvg, cfCount };
Q_ENUM_NS(TfrxCrossFunction)

enum TfrxCrossSortOrder { soAscending, soDescending, soNone, soGrouping };
Q_ENUM_NS(TfrxCrossSortOrder)

} // namespace frxcross
