#pragma once
// A page of the report: the data page or a report page.
#include "report/engine/TfrxComponent.h"

class TfrxPage : public TfrxComponent {
    Q_OBJECT
    Q_PROPERTY(bool Visible MEMBER Visible)
public:
    explicit TfrxPage(QObject* owner = nullptr);
    ~TfrxPage() override;

    bool Visible = true;
};
