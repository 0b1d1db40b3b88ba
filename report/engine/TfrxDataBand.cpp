#include "report/engine/TfrxDataBand.h"

#include "report/engine/TfrxUserDataSet.h"

TfrxDataBand::TfrxDataBand(QObject* owner) : TfrxBand(owner), FVirtualDataSet(std::make_unique<TfrxUserDataSet>()) {
    FVirtualDataSet->RangeEnd = frx::reCount;
    FVirtualDataSet->RangeEndCount = FRowCount;
}

TfrxDataBand::~TfrxDataBand() = default;

void TfrxDataBand::SetDataSet(TfrxDataSet* dataSet) {
    FDataSet = dataSet;
    FDataSetName = dataSet ? dataSet->UserName() : QString();
}

void TfrxDataBand::SetRowCount(int count) {
    FRowCount = count;
    FVirtualDataSet->RangeEndCount = count;
}
