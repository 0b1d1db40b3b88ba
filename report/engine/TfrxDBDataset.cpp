#include "report/engine/TfrxDBDataset.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/pictures/PictureFetch.h"

#include <QIODevice>

#include <algorithm>

TfrxDBDataset::TfrxDBDataset(QObject* owner) : TfrxDataSet(owner) {}
TfrxDBDataset::~TfrxDBDataset() = default;

void TfrxDBDataset::Open() {
    if (FDataSet && !FDataSet->Active()) FDataSet->Open();
}

void TfrxDBDataset::First() {
    if (FDataSet && FDataSet->Active()) FDataSet->First();
}

void TfrxDBDataset::Next() {
    if (FDataSet && FDataSet->Active()) FDataSet->Next();
}

bool TfrxDBDataset::Prior() { return FDataSet && FDataSet->Active() && FDataSet->Prior(); }

bool TfrxDBDataset::Eof() const { return !FDataSet || !FDataSet->Active() || FDataSet->Eof(); }

qsizetype TfrxDBDataset::RecordCount() const { return FDataSet ? FDataSet->RecordCount() : 0; }

QString TfrxDBDataset::aliasOf(const TField& field) const {
    const QString prefix = field.FieldName() + u'=';
    for (const QString& line : FieldAliases) {
        if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size());
    }
    return field.FieldName();
}

QStringList TfrxDBDataset::GetFieldList() const {
    QStringList names;
    if (!FDataSet) return names;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) names << aliasOf(*FDataSet->Fields(i));
    return names;
}

TField* TfrxDBDataset::FieldOf(const QString& fieldName) const {
    if (!FDataSet) return nullptr;
    const TFDMemTable* table = FDataSet.data();
    if (FFound.table != table || FFound.fieldCount != table->FieldCount() || FFound.aliases != FieldAliases) {
        FFound.table = table;
        FFound.fieldCount = table->FieldCount();
        FFound.aliases = FieldAliases;
        FFound.byName.clear();
    }
    const auto same = [&](const QString& name) {
        // Views ask with the same string every time: its text need not be compared.
        return (name.constData() == fieldName.constData() && name.size() == fieldName.size()) || name == fieldName;
    };
    const auto found = std::find_if(FFound.byName.begin(), FFound.byName.end(), [&](const Found& f) { return same(f.name); });
    if (found != FFound.byName.end()) return found->field;
    TField* field = lookUpField(fieldName);
    if (field) FFound.byName.push_back({fieldName, field});
    return field;
}

TField* TfrxDBDataset::lookUpField(const QString& fieldName) const {
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField* field = FDataSet->Fields(i);
        if (aliasOf(*field).compare(fieldName, Qt::CaseInsensitive) == 0) return field;
    }
    return FDataSet->FindField(fieldName);
}

QVariant TfrxDBDataset::Value(const QString& fieldName) const {
    const TField* field = FieldOf(fieldName);
    return field ? field->Value() : QVariant();
}

QString TfrxDBDataset::DisplayText(const QString& fieldName) const {
    const TField* field = FieldOf(fieldName);
    return field ? field->DisplayText() : QString();
}

bool TfrxDBDataset::IsBlobField(const QString& fieldName) const {
    const TField* field = FieldOf(fieldName);
    return field && field->IsBlob();
}

void TfrxDBDataset::AssignBlobTo(const QString& fieldName, QIODevice& stream) const {
    if (const TField* field = FieldOf(fieldName)) stream.write(field->AsBytes());
}

void TfrxDBDataset::HttpBlobTo(const QString& fName, TfrxReport* aReport, QIODevice& Obj) {
    if (FDataSet && !FDataSet->Active()) Open();
    const TField* field = FieldOf(fName);
    if (!field || !aReport) return;
    if (const auto downloader = aReport->PictureDownloader())
        jx::pictures::fetchPicture(field->AsString(), *downloader, Obj);
}
