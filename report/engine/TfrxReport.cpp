#include "report/engine/TfrxReport.h"

#include "platform/core/Exception.h"
#include "report/engine/ReportScriptHost.h"
#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxView.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/template/StoredProperty.h"
#include "report/engine/template/TemplateReader.h"
#include "report/engine/template/TemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

TfrxReport::TfrxReport(QObject* owner)
    : TfrxComponent(owner), FScript(std::make_unique<jx::script::ScriptEngine>()),
      FScriptHost(std::make_unique<TfrxReportScriptHost>(*this, *FScript)) {
    FScript->setHost(FScriptHost.get());
}

TfrxReport::~TfrxReport() {
    // An open designer lets go first: its views show the objects.
    if (FDesigner) FDesigner->ReportGoing();
    // The objects go while the report is still whole: they may ask for it.
    for (TfrxComponent* c : Objects()) delete c;
}

void TfrxReport::BeginAction() {
    if (FActions++ > 0 || FClosed || !parent()) return;
    // Direct: the owner's destroyed comes before it frees its children.
    FOwnerGone = connect(parent(), &QObject::destroyed, this, [this](QObject* owner) { OwnerGone(owner); },
                         Qt::DirectConnection);
}

bool TfrxReport::EndAction() {
    if (FActions == 0 || --FActions > 0) return false;
    disconnect(FOwnerGone);
    return FClosed;
}

void TfrxReport::OwnerGone(QObject* owner) {
    disconnect(FOwnerGone);
    FClosed = true;
    if (FDesigner) FDesigner->ReportGoing();
    // Data sets lent to the owner stay as long as the bands bound to them.
    for (int i = 0; i < FDataSets.Count(); ++i) {
        TfrxDataSet* dataSet = FDataSets.Items(i);
        if (dataSet && dataSet->parent() == owner) dataSet->setParent(this);
    }
    setParent(nullptr);
}

void TfrxReport::SaveToStream(QIODevice& stream) const { jx::engine::WriteTemplate(*this, stream); }

void TfrxReport::LoadFromStream(QIODevice& stream) {
    Clear();
    try {
        jx::engine::TemplateSource source;
        source.codePage = TemplateCodePage;
        source.parent = [this](const QString& name) { return ParentTemplate(name); };
        jx::engine::ReadTemplate(*this, stream, source);
    } catch (...) {
        NewReport();
        throw;
    }
    BindDataSets();
    Modified = false;
}

void TfrxReport::SaveToFile(const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw jx::Exception(QStringLiteral("无法写入报表文件 %1：%2").arg(fileName, file.errorString()));
    SaveToStream(file);
    if (!file.commit()) throw jx::Exception(QStringLiteral("无法写入报表文件 %1：%2").arg(fileName, file.errorString()));
    FileName = fileName;
}

void TfrxReport::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        NewReport();
        throw jx::Exception(QStringLiteral("无法读取报表文件 %1：%2").arg(fileName, file.errorString()));
    }
    // Parents come from the file's folder, now and when the designer loads
    // its own copies of the template again.
    SetTemplateFolder(QFileInfo(fileName).absolutePath());
    LoadFromStream(file);
    FileName = fileName;
}

void TfrxReport::SetTemplateFolder(const QString& folder) {
    FTemplateFolder = folder;
    FParentTemplates.clear();
}

QByteArray TfrxReport::ParentTemplate(const QString& name) {
    const auto known = FParentTemplates.constFind(name);
    if (known != FParentTemplates.constEnd()) return *known;
    if (FTemplateFolder.isEmpty()) throw jx::Exception(QStringLiteral("不知道父模板 %1 在哪里").arg(name));
    // Only a file of that folder: the name comes from the template, and
    // Windows machines may have written a path of theirs.
    const QString fileName = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    QFile file(QDir(FTemplateFolder).filePath(fileName));
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw jx::Exception(QStringLiteral("无法读取父模板 %1").arg(QDir(FTemplateFolder).filePath(fileName)));
    return FParentTemplates[name] = file.readAll();
}

void TfrxReport::Clear() {
    for (TfrxComponent* c : Objects()) delete c;
    Kept.clear();
    FVariables.Clear();
    const TfrxReport defaults(nullptr);
    for (const jx::engine::StoredProperty& p : jx::engine::storedProperties(TfrxReport::staticMetaObject)) {
        if (p.name == QLatin1String("Name")) continue;
        p.write(*this, p.read(defaults));
    }
    FScriptHost->ResetFields();
    FScript->rebind();
}

void TfrxReport::NewReport() {
    Clear();
    auto data = std::make_unique<TfrxDataPage>();
    data->SetParent(this);
    data.release()->SetName(QStringLiteral("Data"));
    auto page = std::make_unique<TfrxReportPage>();
    page->SetParent(this);
    page.release()->SetName(QStringLiteral("Page1"));
}

void TfrxReport::AddFunction(const QString& declaration, const QString& category, const QString& description) {
    FScript->addFunction(declaration);
    FFunctions.push_back({declaration, category, description});
}

void TfrxReport::CompileScript() {
    FScriptHost->ResetFields();
    FScript->rebind();
    FScriptCompiled = false;
    FScript->compile(ScriptText);
    FCompiledScript = ScriptText;
    FScriptCompiled = true;
}

jx::script::Value TfrxReport::Calc(const QString& expression) {
    if (!FScriptCompiled || FCompiledScript != ScriptText) CompileScript();
    return FScript->evaluate(expression);
}

void TfrxReport::BindDataSets() {
    for (TfrxComponent* c : AllObjects()) {
        if (auto* band = qobject_cast<TfrxDataBand*>(c)) {
            const QString name = band->DataSetName();
            if (TfrxDataSet* found = name.isEmpty() ? nullptr : GetDataSet(name)) {
                band->SetDataSet(found);
                band->SetDataSetName(name);
            }
        } else if (auto* view = qobject_cast<TfrxView*>(c)) {
            const QString name = view->DataSetName();
            if (TfrxDataSet* found = name.isEmpty() ? nullptr : GetDataSet(name)) {
                view->SetDataSet(found);
                view->SetDataSetName(name);
            }
        }
    }
    FScriptHost->ResetFields();
    FScript->rebind();
}

QList<TfrxPage*> TfrxReport::Pages() const {
    QList<TfrxPage*> pages;
    for (TfrxComponent* c : Objects())
        if (auto* page = qobject_cast<TfrxPage*>(c)) pages.push_back(page);
    return pages;
}

TfrxDataPage* TfrxReport::DataPage() const {
    for (TfrxComponent* c : Objects())
        if (auto* page = qobject_cast<TfrxDataPage*>(c)) return page;
    return nullptr;
}

bool TfrxReport::CanContain(const QMetaObject& childClass) const {
    return childClass.inherits(&TfrxPage::staticMetaObject);
}
