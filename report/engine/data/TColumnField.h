#pragma once
// A field whose values live in a column of the given storage.
#include "report/engine/data/TField.h"
#include "report/engine/data/VarColumn.h"

template <typename Column>
class TColumnField : public TField {
protected:
    using TField::TField;

    Column FColumn;

private:
    bool isNullAt(qsizetype row) const override { return FColumn.isNull(row); }
    void clearValue(qsizetype row) override { FColumn.setNull(row); }
    void truncateRows(qsizetype rows) override { FColumn.truncate(rows); }
    void clearRows() override { FColumn.clear(); }
};
