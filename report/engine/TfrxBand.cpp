#include "report/engine/TfrxBand.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxView.h"

TfrxBand::TfrxBand(QObject* owner) : TfrxReportComponent(owner) {}
TfrxBand::~TfrxBand() = default;

TfrxChild* TfrxBand::ChildBand() const {
    TfrxReport* report = Report();
    return report && !Child.isEmpty() ? qobject_cast<TfrxChild*>(report->FindObject(Child)) : nullptr;
}

bool TfrxBand::CanContain(const QMetaObject& childClass) const {
    return childClass.inherits(&TfrxView::staticMetaObject);
}
