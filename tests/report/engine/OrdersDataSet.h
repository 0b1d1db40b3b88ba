#pragma once

#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxUserDataSet.h"

namespace jx::test {

// Three records of "订单" given in code: Qty 10, 20, 30 and 名称 品名0..2,
// added to the report before its first page is made.
inline void AddOrdersDataSet(TfrxReport& report, TfrxUserDataSet& orders) {
    orders.setUserName(QStringLiteral("订单"));
    orders.Fields = {QStringLiteral("Qty"), QStringLiteral("名称")};
    orders.RangeEnd = frx::reCount;
    orders.RangeEndCount = 3;
    orders.OnGetValue = [&orders](const QString& field) -> QVariant {
        if (field == QLatin1String("Qty")) return (orders.RecNo() + 1) * 10;
        return QStringLiteral("品名%1").arg(orders.RecNo());
    };
    report.DataSets().Add(&orders);
    report.NewReport();
}

} // namespace jx::test
