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

namespace {

// Runs one action holding the document: should its owner go while a window,
// a box or the server keeps the action waiting, the document is freed once the
// action has unwound (its engine and script objects stay whole meanwhile),
// and whatever failure that brings is reported as the document's closing.
template <typename Body>
void holding(TJxReport& report, Body&& body) {
    const jx::engine::ActionHold<TJxReport> hold(report);
    try {
        body();
    } catch (...) {
        if (report.Closed()) throw jx::engine::ReportClosed();
        throw;
    }
}

} // namespace

void TJxReport::printSchema() {
    holding(*this, [this] {
        loadProject();
        throwIfClosed();
        const bool prepared = PrepareReport(true);
        throwIfClosed();
        if (!prepared) return;
        PrintOptions.ShowDialog = false;
        Print();
    });
}

void TJxReport::previewSchema() {
    holding(*this, [this] {
        loadProject();
        throwIfClosed();
        const bool prepared = PrepareReport(true);
        throwIfClosed();
        if (prepared) ShowPreparedReport();
    });
}

void TJxReport::newSchema() {
    holding(*this, [this] { DesignReport(true, false); });
}

void TJxReport::designSchema() {
    const jx::exchange::Json* entity = jx::exchange::findMember(JSON(), {"entity"});
    if (jx::exchange::trimControls(entity ? jx::exchange::jsonText(*entity) : QString()).isEmpty())
        newSchema();
    else
        modifySchema();
}

void TJxReport::modifySchema() {
    holding(*this, [this] {
        if (!FSchemaStr.isEmpty()) {
            loadProject();
            throwIfClosed();
        }
        DesignReport(true, false);
    });
}

void TJxReport::throwIfClosed() const {
    if (Closed()) throw jx::engine::ReportClosed();
}
