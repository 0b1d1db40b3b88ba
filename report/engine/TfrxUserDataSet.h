#pragma once
// A data set whose records the program supplies through events, or that
// simply counts: with RangeEnd reCount it yields exactly RangeEndCount rows
// from its first one (data bands use one as their row counter).
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxTypes.h"

#include <functional>

class TfrxUserDataSet : public TfrxDataSet {
    Q_OBJECT
    Q_PROPERTY(frx::TfrxRangeBegin RangeBegin MEMBER RangeBegin)
    Q_PROPERTY(frx::TfrxRangeEnd RangeEnd MEMBER RangeEnd)
    Q_PROPERTY(int RangeEndCount MEMBER RangeEndCount)
    Q_PROPERTY(QStringList Fields MEMBER Fields)
public:
    explicit TfrxUserDataSet(QObject* owner = nullptr);
    ~TfrxUserDataSet() override;

    frx::TfrxRangeBegin RangeBegin = frx::rbFirst;
    frx::TfrxRangeEnd RangeEnd = frx::reLast;
    int RangeEndCount = 0;
    QStringList Fields;

    // Moves of the program's records; OnCheckEOF answers the end test for
    // RangeEnd reLast (without it the data set has no rows), OnGetValue the
    // values of the current record.
    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void()> OnPrior;
    std::function<bool()> OnCheckEOF;
    std::function<QVariant(const QString& fieldName)> OnGetValue;

    // Prepares a run; the position is left where it is.
    virtual void Initialize() {}
    // rbFirst rewinds to the first row; rbCurrent stays on the current one.
    void First() override;
    void Next() override;
    // Back one row; false at the first row.
    bool Prior() override;
    bool Eof() const override;
    qsizetype RecordCount() const override;
    // Number of the current row, from 0.
    int RecNo() const { return FRecNo; }

    QStringList GetFieldList() const override { return Fields; }
    QVariant Value(const QString& fieldName) const override;
    QString DisplayText(const QString& fieldName) const override;

private:
    int FRecNo = 0;
};
