#include "report/engine/TfrxDataSet.h"

TfrxDataSet::TfrxDataSet(QObject* owner) : TfrxComponent(owner) {}
TfrxDataSet::~TfrxDataSet() = default;

bool TfrxDataSet::HasField(const QString& fieldName) const {
    return GetFieldList().contains(fieldName, Qt::CaseInsensitive);
}

QVariant TfrxDataSet::Value(const QString&) const { return {}; }
QString TfrxDataSet::DisplayText(const QString&) const { return {}; }
bool TfrxDataSet::IsBlobField(const QString&) const { return false; }
void TfrxDataSet::AssignBlobTo(const QString&, QIODevice&) const {}
void TfrxDataSet::HttpBlobTo(const QString&, TfrxReport*, QIODevice&) {}
