/*
 * Keeps an ordered list of a report's data sets and drops an entry on its own when that data set
 * is destroyed. Entries are reached by position, by pointer or by user name.
 */
#include "report/engine/data/TfrxReportDataSets.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/data/AsciiCase.h"

#include <algorithm>

TfrxReportDataSets::TfrxReportDataSets() = default;
TfrxReportDataSets::~TfrxReportDataSets() = default;

TfrxDataSet* TfrxReportDataSets::Items(int index) const {
    if (index < 0 || index >= Count()) {
        throw jx::Exception(QStringLiteral("Data-set list index %1 out of range (%2 entries)").arg(index).arg(Count()));
    }
    return FEntries[std::size_t(index)].dataSet;
}

void TfrxReportDataSets::Add(TfrxDataSet* dataSet) {
    if (!dataSet) return;
    FEntries.push_back({dataSet, dataSet});
    // UniqueConnection gives a data set added twice a single connection; both entries stay listed,
    // and forget removes both.
    connect(dataSet, &QObject::destroyed, this, &TfrxReportDataSets::forget, Qt::UniqueConnection);
}

void TfrxReportDataSets::Delete(int index) {
    // Called only for its range check, which throws before anything is erased.
    Items(index);
    FEntries.erase(FEntries.begin() + index);
}

void TfrxReportDataSets::Remove(TfrxDataSet* dataSet) { forget(dataSet); }

int TfrxReportDataSets::IndexOf(TfrxDataSet* dataSet) const {
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        if (FEntries[i].key == dataSet) return int(i);
    }
    return -1;
}

TfrxDataSet* TfrxReportDataSets::Find(const QString& userName) const {
    for (const Entry& e : FEntries) {
        // Only ASCII letters ignore case: "Orders" finds "ORDERS", but "É" does not find "é".
        if (e.dataSet && jx::data::sameTextAscii(e.dataSet->UserName(), userName)) return e.dataSet;
    }
    return nullptr;
}

void TfrxReportDataSets::forget(QObject* destroyed) {
    std::erase_if(FEntries, [destroyed](const Entry& e) { return e.key == destroyed; });
}
