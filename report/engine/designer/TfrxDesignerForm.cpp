// STUB: replaced by the designer window's implementation.
#include "report/engine/designer/TfrxDesignerForm.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/designer/CodeWindow.h"
#include "report/engine/designer/DataTree.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/designer/ObjectInspector.h"
#include "report/engine/designer/ObjectTree.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace jx::engine {

struct TfrxDesignerForm::Impl {
    TfrxReport* report = nullptr;
    std::unique_ptr<DesignerDocument> document;
    DesignerWorkspace* workspace = nullptr;
    ObjectInspector* inspector = nullptr;
    ObjectTree* tree = nullptr;
    DataTree* dataTree = nullptr;
    CodeWindow* code = nullptr;
};

TfrxDesignerForm::TfrxDesignerForm(TfrxReport& report, bool previewDesigner, QWidget* parent)
    : QMainWindow(parent), FPreviewDesigner(previewDesigner), FImpl(std::make_unique<Impl>()) {
    FImpl->report = &report;
    FImpl->document = std::make_unique<DesignerDocument>(report);
    FImpl->workspace = new DesignerWorkspace(*FImpl->document, this);
    FImpl->inspector = new ObjectInspector(*FImpl->document, this, this);
    FImpl->tree = new ObjectTree(*FImpl->document, this);
    FImpl->dataTree = new DataTree(report, this);
    FImpl->code = new CodeWindow(this);
    setCentralWidget(FImpl->workspace);
    report.SetDesigner(this);
}
TfrxDesignerForm::~TfrxDesignerForm() = default;
TfrxReport& TfrxDesignerForm::Report() const { return *FImpl->report; }
void TfrxDesignerForm::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    while (isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}
void TfrxDesignerForm::UpdateDataTree() { FImpl->dataTree->UpdateItems(); }
void TfrxDesignerForm::ReloadReport() { FImpl->document->ReloadReport(); }
bool TfrxDesignerForm::Modified() const { return FImpl->document->Modified(); }
void TfrxDesignerForm::SetModified(bool modified) { FImpl->document->SetModified(modified); }
DesignerDocument& TfrxDesignerForm::Document() const { return *FImpl->document; }
DesignerWorkspace& TfrxDesignerForm::Workspace() const { return *FImpl->workspace; }
ObjectInspector& TfrxDesignerForm::Inspector() const { return *FImpl->inspector; }
ObjectTree& TfrxDesignerForm::Tree() const { return *FImpl->tree; }
DataTree& TfrxDesignerForm::DataTreeView() const { return *FImpl->dataTree; }
CodeWindow& TfrxDesignerForm::Code() const { return *FImpl->code; }
void TfrxDesignerForm::N5Click() {}
void TfrxDesignerForm::N6Click() {}
void TfrxDesignerForm::closeEvent(QCloseEvent* event) { event->accept(); }
void TfrxDesignerForm::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }

} // namespace jx::engine
