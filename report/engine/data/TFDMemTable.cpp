/*
 * Holds the fields and a cursor, while each field's column holds the rows; the table only counts
 * rows and tracks the current one. Append makes the row after the last posted one current. The
 * fields' writers then fill their columns at that row, and Post counts it in or Cancel cuts every
 * column back. Each navigation call posts a pending record first.
 */
#include "report/engine/data/TFDMemTable.h"

#include "platform/core/Exception.h"
#include "report/engine/data/ComponentName.h"

TFDMemTable::TFDMemTable(QObject* owner) : QObject(owner) {}
TFDMemTable::~TFDMemTable() = default;

void TFDMemTable::setName(const QString& name) {
    jx::data::checkComponentName(name);
    setObjectName(name);
}

// The parameter owns the field, so a refused field is destroyed along with the throw.
TField* TFDMemTable::AddField(std::unique_ptr<TField> field) {
    if (Active()) {
        throw jx::Exception(QStringLiteral("Table '%1': fields cannot be added while it is open").arg(Name()));
    }
    if (FindField(field->FieldName())) {
        throw jx::Exception(QStringLiteral("Duplicate field name '%1'").arg(field->FieldName()));
    }
    field->FDataSet = this;
    field->FIndex = int(FFields.size());
    // Names are keyed case-folded, so "Total" and "TOTAL" collide in the duplicate check and both
    // find the field.
    FFieldsByFoldedName.insert(field->FieldName().toCaseFolded(), field.get());
    FFields.push_back(std::move(field));
    return FFields.back().get();
}

TField* TFDMemTable::Fields(qsizetype index) const {
    if (index < 0 || index >= qsizetype(FFields.size())) {
        throw jx::Exception(QStringLiteral("Field index %1 out of range: table '%2' has %3 fields")
                                .arg(index)
                                .arg(Name())
                                .arg(FFields.size()));
    }
    return FFields[std::size_t(index)].get();
}

TField* TFDMemTable::FindField(const QString& name) const {
    return FFieldsByFoldedName.value(name.toCaseFolded(), nullptr);
}

TField* TFDMemTable::FieldByName(const QString& name) const {
    if (TField* f = FindField(name)) return f;
    throw jx::Exception(QStringLiteral("Table '%1': field '%2' not found").arg(Name(), name));
}

void TFDMemTable::Open() {
    if (Active()) return;
    FState = TDataSetState::dsBrowse;
    First();
}

void TFDMemTable::Close() {
    // Close works on a closed table too; it empties every column, so reopening starts with no
    // records.
    for (const auto& f : FFields) f->clearRows();
    FState = TDataSetState::dsInactive;
    FRecordCount = 0;
    FCurrent = -1;
    FEof = true;
}

void TFDMemTable::checkActive() const {
    if (!Active()) throw jx::Exception(QStringLiteral("Table '%1' is not open").arg(Name()));
}

void TFDMemTable::Append() {
    checkActive();
    if (FState == TDataSetState::dsInsert) Post();
    // Columns grow as values arrive; a column that gets none reads as unset.
    FBeforeInsert = FCurrent;
    // The new record's row is the record count: with 3 posted records it writes row 3, and RecNo
    // reads 4 until Post or Cancel.
    FCurrent = FRecordCount;
    FState = TDataSetState::dsInsert;
}

void TFDMemTable::Post() {
    checkActive();
    if (FState != TDataSetState::dsInsert) return;
    ++FRecordCount;
    FState = TDataSetState::dsBrowse;
    FEof = false;
}

void TFDMemTable::Cancel() {
    if (FState != TDataSetState::dsInsert) return;
    // Cutting each column back to the posted count drops whatever the writers put in the pending
    // row.
    for (const auto& f : FFields) f->truncateRows(FRecordCount);
    FCurrent = FBeforeInsert;
    FState = TDataSetState::dsBrowse;
}

void TFDMemTable::First() {
    checkActive();
    if (FState == TDataSetState::dsInsert) Post();
    FCurrent = FRecordCount > 0 ? 0 : -1;
    FEof = FRecordCount == 0;
}

bool TFDMemTable::Prior() {
    checkActive();
    if (FState == TDataSetState::dsInsert) Post();
    if (FCurrent <= 0) return false;
    --FCurrent;
    FEof = false;
    return true;
}

void TFDMemTable::Next() {
    checkActive();
    if (FState == TDataSetState::dsInsert) Post();
    // At the last record Next leaves the cursor in place and only sets Eof. With 3 records at
    // RecNo 3, Next sets Eof, and Prior then moves to RecNo 2.
    if (FCurrent + 1 < FRecordCount) {
        ++FCurrent;
    } else {
        FEof = true;
    }
}
