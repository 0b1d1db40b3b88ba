#pragma once
// A subreport: the bands of another report page, prepared in place where
// the view stands on its band. That page prints only there. With
// PrintOnParent the content belongs to the band and moves with it; without
// it the band may break across pages to hold the content.
#include "report/engine/TfrxView.h"

class TfrxReportPage;

class TfrxSubreport : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(QString Page READ PageName WRITE SetPageName)
    Q_PROPERTY(bool PrintOnParent MEMBER PrintOnParent)
public:
    explicit TfrxSubreport(QObject* owner = nullptr);
    ~TfrxSubreport() override;

    // The name of the page it prepares ("Page2").
    QString PageName() const { return FPageName; }
    void SetPageName(const QString& name) { FPageName = name; }
    // That page of the report, or null.
    TfrxReportPage* SubreportPage() const;

    // What the designer shows: a box naming the page.
    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;

    bool PrintOnParent = false;

private:
    QString FPageName;
};
