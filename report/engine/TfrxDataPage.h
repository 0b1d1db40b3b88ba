#pragma once
// The data page: holds the data sets that the template itself defines
// (server SQL data sets and the like). It is never printed.
#include "report/engine/TfrxPage.h"

class TfrxDataPage : public TfrxPage {
    Q_OBJECT
public:
    explicit TfrxDataPage(QObject* owner = nullptr);
    ~TfrxDataPage() override;

    bool CanContain(const QMetaObject& childClass) const override;
};
