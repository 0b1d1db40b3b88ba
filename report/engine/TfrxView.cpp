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

bool TfrxView::StoresProperty(QStringView name) const {
    if (name.startsWith(u"Fill.")) return TfrxFill::BelongsTo(FillType, name.mid(5));
    return true;
}

std::shared_ptr<const TfrxAreaFill> TfrxView::PaintedFill() const {
    if (FillType == frxfill::ftBrush && Fill.Style == frxfill::bsSolid) return nullptr;
    TfrxAreaFill fill{FillType, Fill, Color};
    // Rows of a band share one fill while it stays the same.
    if (!FPaintedFill || !(*FPaintedFill == fill)) FPaintedFill = std::make_shared<const TfrxAreaFill>(std::move(fill));
    return FPaintedFill;
}
