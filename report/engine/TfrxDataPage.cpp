#include "report/engine/TfrxDataPage.h"

#include "report/engine/TfrxDataSet.h"

TfrxDataPage::TfrxDataPage(QObject* owner) : TfrxPage(owner) {}
TfrxDataPage::~TfrxDataPage() = default;

bool TfrxDataPage::CanContain(const QMetaObject& childClass) const {
    return childClass.inherits(&TfrxDataSet::staticMetaObject);
}
