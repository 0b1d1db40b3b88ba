#include "report/engine/TfrxView.h"

#include "report/engine/TfrxDataSet.h"

TfrxView::TfrxView(QObject* owner) : TfrxReportComponent(owner) {}
TfrxView::~TfrxView() = default;

void TfrxView::SetDataSet(TfrxDataSet* dataSet) {
    FDataSet = dataSet;
    FDataSetName = dataSet ? dataSet->UserName() : QString();
}

bool TfrxView::IsDataField() const { return FDataSet && !DataField.isEmpty(); }

bool TfrxView::CanContain(const QMetaObject&) const { return false; }

bool TfrxView::StoresProperty(QStringView name) const { return FillStoresProperty(FillType, name); }

std::shared_ptr<const TfrxAreaFill> TfrxView::PaintedFill() const {
    return PaintedFillOf(FillType, Fill, Color, FPaintedFill);
}
