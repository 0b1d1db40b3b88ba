#pragma once
// The designer a preview window opens on its report (the preview designer).
// While it is open the global designer component is a temporary one of its
// own: no template name, no save event.
#include <QPointer>
#include <memory>

class QWidget;
class TfrxDesigner;
class TfrxReport;

namespace jx::engine {

// Makes a fresh designer component the global one for its lifetime and puts
// the previous one back afterwards (none when that one went meanwhile).
class TemporaryDesignerComponent {
public:
    TemporaryDesignerComponent();
    ~TemporaryDesignerComponent();
    TemporaryDesignerComponent(const TemporaryDesignerComponent&) = delete;
    TemporaryDesignerComponent& operator=(const TemporaryDesignerComponent&) = delete;

    TfrxDesigner& Component() const { return *FTemporary; }

private:
    QPointer<TfrxDesigner> FPrevious;
    std::unique_ptr<TfrxDesigner> FTemporary;
};

// Opens the preview designer on `report`, modal, owned by `owner`, and
// returns when it has closed. True when the user kept changes (the report is
// still modified); otherwise the template is put back as it was. Throws
// jx::Exception when a designer already shows the report.
bool DesignReportInPreview(TfrxReport& report, QWidget* owner);

} // namespace jx::engine
