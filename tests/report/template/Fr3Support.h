#pragma once
// The templates of tests/report/template/fr3 (written by us in the engine's
// format) and data for them.
#include "platform/core/Exception.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/support/QtPrinters.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace jx::test {

QString Fr3Folder();
QString Fr3Path(const QString& name);
QByteArray Fr3Bytes(const QString& name);

// Loads bytes through LoadFromStream; failures throw.
void LoadFr3(TfrxReport& report, const QByteArray& bytes);
QByteArray SaveFr3(const TfrxReport& report);

template <typename T>
T* ObjectOf(const TfrxReport& report, const QString& name) {
    return qobject_cast<T*>(report.FindObject(name));
}

// A data set of text fields over a memory table, added to the report.
class TextData {
public:
    TextData(TfrxReport& report, const QString& userName, const QStringList& fields,
             const std::vector<QStringList>& rows);

private:
    std::unique_ptr<TFDMemTable> FTable;
    std::unique_ptr<TfrxDBDataset> FDataSet;
};

} // namespace jx::test
