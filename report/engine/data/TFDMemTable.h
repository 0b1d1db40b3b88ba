#pragma once
// The in-memory table: fields defined while closed, records appended and
// posted while open, and a cursor that walks the posted records.
#include "report/engine/data/TField.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TFDMemTable : public QObject {
    Q_OBJECT
public:
    enum class TDataSetState { dsInactive, dsBrowse, dsInsert };

    explicit TFDMemTable(QObject* owner = nullptr);
    ~TFDMemTable() override;

    // The component name; a name the component naming rule refuses throws
    // and leaves the name as it was.
    QString Name() const { return objectName(); }
    void setName(const QString& name);

    // Structure. Fields join only while the table is closed, after the
    // existing ones; a name already taken (ignoring case) is refused.
    TField* AddField(std::unique_ptr<TField> field);
    int FieldCount() const { return int(FFields.size()); }
    // Throws for an index outside the field list.
    TField* Fields(qsizetype index) const;
    TField* FindField(const QString& name) const;
    // Throws when the table has no such field.
    TField* FieldByName(const QString& name) const;

    // State. Closing discards the records.
    void Open();
    void Close();
    bool Active() const { return FState != TDataSetState::dsInactive; }
    TDataSetState State() const { return FState; }

    // Appending: Append starts a record (posting one still pending), the
    // fields' writers fill it, Post keeps it, Cancel drops it.
    void Append();
    void Post();
    void Cancel();

    // Navigation over the posted records.
    void First();
    void Next();
    // Back one record (also from the end); false on the first record or
    // without records.
    bool Prior();
    bool Eof() const { return FEof; }
    qsizetype RecordCount() const { return FRecordCount; }
    // 1-based number of the current record, 0 without one.
    qsizetype RecNo() const { return FCurrent + 1; }

private:
    friend class TField;
    // Row the fields read: the record being appended, else the cursor's.
    qsizetype currentRow() const { return FCurrent; }
    void checkActive() const;

    std::vector<std::unique_ptr<TField>> FFields;
    QHash<QString, TField*> FFieldsByFoldedName;
    TDataSetState FState = TDataSetState::dsInactive;
    qsizetype FRecordCount = 0;
    qsizetype FCurrent = -1;
    qsizetype FBeforeInsert = -1;
    bool FEof = true;
};
