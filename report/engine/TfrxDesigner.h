#pragma once
// The designer component. The most recently created one is the process-wide
// designer that report documents hook their save handler into.
#include <QObject>
#include <QString>
#include <functional>

class TfrxReport;

class TfrxDesigner : public QObject {
    Q_OBJECT
public:
    // report, save-as flag; answers whether the template was saved.
    using SaveReportEvent = std::function<bool(TfrxReport*, bool)>;

    explicit TfrxDesigner(QObject* owner = nullptr);
    ~TfrxDesigner() override;

    // The global designer component, or null when none exists.
    static TfrxDesigner* global();

    SaveReportEvent OnSaveReport;
    QString rptName;
};
