#include "report/engine/designer/DesignerFormPreviewDesigner.h"

#include "platform/core/Exception.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/designer/DesignerTexts.h"
#include "report/engine/designer/TfrxDesignerForm.h"

#include <QBuffer>

namespace jx::engine {

namespace {

QByteArray templateOf(const TfrxReport& report) {
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    report.SaveToStream(stream);
    return stream.data();
}

} // namespace

TemporaryDesignerComponent::TemporaryDesignerComponent()
    : FPrevious(TfrxDesigner::exchangeGlobal(nullptr)),
      FTemporary(std::make_unique<TfrxDesigner>()) {}  // a new component makes itself the global one

TemporaryDesignerComponent::~TemporaryDesignerComponent() {
    FTemporary.reset();
    TfrxDesigner::exchangeGlobal(FPrevious.data());
}

bool DesignReportInPreview(TfrxReport& report, QWidget* owner) {
    if (report.Designer()) throw jx::Exception(kAlreadyInDesigner);
    const QByteArray before = templateOf(report);
    const QPointer<TfrxReport> alive(&report);
    {
        TemporaryDesignerComponent temporary;
        TfrxDesignerForm form(report, true, owner);
        form.ShowModal();
    }
    // The report's owner may have destroyed it while the designer was open.
    if (StillOpen(alive).Modified) return true;
    // Changes the user did not keep leave the template as it was.
    if (templateOf(report) != before) {
        QBuffer stream;
        stream.setData(before);
        stream.open(QIODevice::ReadOnly);
        report.LoadFromStream(stream);
    }
    report.Modified = false;
    return false;
}

} // namespace jx::engine
