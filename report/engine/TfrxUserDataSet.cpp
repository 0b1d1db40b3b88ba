#include "report/engine/TfrxUserDataSet.h"

TfrxUserDataSet::TfrxUserDataSet(QObject* owner) : TfrxDataSet(owner) {}
TfrxUserDataSet::~TfrxUserDataSet() = default;

void TfrxUserDataSet::First() {
    if (RangeBegin == frx::rbCurrent) return;
    FRecNo = 0;
    if (OnFirst) OnFirst();
}

void TfrxUserDataSet::Next() {
    ++FRecNo;
    if (OnNext) OnNext();
}

bool TfrxUserDataSet::Prior() {
    if (FRecNo == 0) return false;
    --FRecNo;
    if (OnPrior) OnPrior();
    return true;
}

bool TfrxUserDataSet::Eof() const {
    switch (RangeEnd) {
    case frx::reCount: return FRecNo >= RangeEndCount;
    case frx::reCurrent: return FRecNo > 0;
    case frx::reLast: break;
    }
    return OnCheckEOF ? OnCheckEOF() : true;
}

qsizetype TfrxUserDataSet::RecordCount() const {
    if (RangeEnd == frx::reCount) return RangeEndCount > 0 ? RangeEndCount : 0;
    if (RangeEnd == frx::reCurrent) return 1;
    return 0;
}

QVariant TfrxUserDataSet::Value(const QString& fieldName) const {
    return OnGetValue ? OnGetValue(fieldName) : QVariant();
}

QString TfrxUserDataSet::DisplayText(const QString& fieldName) const { return Value(fieldName).toString(); }
