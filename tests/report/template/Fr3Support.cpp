#include "tests/report/template/Fr3Support.h"

#include "report/engine/data/TWideStringField.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace jx::test {

QString Fr3Folder() { return QStringLiteral(JX_FR3_FIXTURES); }
QString Fr3Path(const QString& name) { return QDir(Fr3Folder()).filePath(name); }

QByteArray Fr3Bytes(const QString& name) {
    QFile file(Fr3Path(name));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no fixture " << name.toStdString();
    return file.readAll();
}

void LoadFr3(TfrxReport& report, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    report.LoadFromStream(buffer);
}

QByteArray SaveFr3(const TfrxReport& report) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report.SaveToStream(buffer);
    return buffer.data();
}

TextData::TextData(TfrxReport& report, const QString& userName, const QStringList& fields,
                   const std::vector<QStringList>& rows)
    : FTable(std::make_unique<TFDMemTable>()), FDataSet(std::make_unique<TfrxDBDataset>()) {
    for (const QString& f : fields) {
        auto field = std::make_unique<TWideStringField>(100);
        field->setFieldName(f);
        FTable->AddField(std::move(field));
    }
    FTable->Open();
    for (const QStringList& row : rows) {
        FTable->Append();
        for (int k = 0; k < row.size(); ++k) FTable->Fields(k)->setAsString(row[k]);
        FTable->Post();
    }
    FDataSet->setUserName(userName);
    FDataSet->setDataSet(FTable.get());
    report.DataSets().Add(FDataSet.get());
    report.BindDataSets();
}

} // namespace jx::test
