// The report document's actions: load the template, run its server SQL, bind
// its bands and views, then print, preview or design.
#include "report/JxReport.h"

#include "platform/core/Exception.h"
#include "report/TemplateText.h"
#include "report/exchange/PrintRequest.h"
#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxView.h"
#include "report/query/TJxQuery.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

void TJxReport::loadProject() {
    QByteArray bytes = jx::TemplateText::decode(FSchemaStr, FSettings.maxTemplateBytes);
    fetchParentSchemas(bytes);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    LoadFromStream(stream);
    rerunServerSQL();
    rebindDataSets();
}

void TJxReport::loadProject(const QString& FName) {
    QFile file(FName);
    if (!file.open(QIODevice::ReadOnly))
        throw jx::Exception(QStringLiteral("无法读取报表文件 %1：%2").arg(FName, file.errorString()));
    SetTemplateFolder(QFileInfo(FName).absolutePath()); // parents from beside the file
    LoadFromStream(file);
    rerunServerSQL();
    rebindDataSets();
}

void TJxReport::rerunServerSQL() {
    // The objects as loaded: an answer that replaces data sets cannot change
    // which queries run, and one that is gone by its turn is skipped.
    QList<QPointer<TJxQuery>> queries;
    for (TJxQuery* query : AllObjectsOf<TJxQuery>()) queries.push_back(query);
    for (const QPointer<TJxQuery>& query : queries) {
        if (query) query->OnChangeSQL(nullptr);
    }
}

void TJxReport::rebindDataSets() {
    // The name stays as the template has it; only the data set changes.
    const auto bind = [this](auto* object) {
        const QString name = object->DataSetName();
        if (TfrxDataSet* dataSet = DataSets().Find(name)) {
            object->SetDataSet(dataSet);
            object->SetDataSetName(name);
        }
    };
    for (TfrxDataBand* band : AllObjectsOf<TfrxDataBand>()) bind(band);
    for (TfrxView* view : AllObjectsOf<TfrxView>()) bind(view);
}

void TJxReport::printSchema() {
    loadProject();
    if (!PrepareReport(true)) return;
    PrintOptions.ShowDialog = false;
    Print();
}

void TJxReport::previewSchema() {
    loadProject();
    if (!PrepareReport(true)) return;
    ShowPreparedReport();
}

void TJxReport::newSchema() { DesignReport(true, false); }

void TJxReport::designSchema() {
    const jx::exchange::Json* entity = jx::exchange::findMember(JSON(), {"entity"});
    if (jx::exchange::trimControls(entity ? jx::exchange::jsonText(*entity) : QString()).isEmpty())
        newSchema();
    else
        modifySchema();
}

void TJxReport::modifySchema() {
    if (!FSchemaStr.isEmpty()) loadProject();
    DesignReport(true, false);
}
