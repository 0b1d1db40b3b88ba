#pragma once
// The kinds of bands. Where a band prints follows from its kind: titles and
// summaries once per report, page and column headers and footers once per
// page or column, headers and footers around their data band, group headers
// and footers when their condition changes, a child band after its parent.
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxDataBand.h"

class TfrxReportTitle : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

class TfrxReportSummary : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

class TfrxPageHeader : public TfrxBand {
    Q_OBJECT
    Q_PROPERTY(bool PrintOnFirstPage MEMBER PrintOnFirstPage)
public:
    using TfrxBand::TfrxBand;
    bool PrintOnFirstPage = true;
};

class TfrxPageFooter : public TfrxBand {
    Q_OBJECT
    Q_PROPERTY(bool PrintOnFirstPage MEMBER PrintOnFirstPage)
    Q_PROPERTY(bool PrintOnLastPage MEMBER PrintOnLastPage)
public:
    using TfrxBand::TfrxBand;
    bool PrintOnFirstPage = true;
    bool PrintOnLastPage = true;
};

class TfrxColumnHeader : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

class TfrxColumnFooter : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

// Printed above its data band (the next data band below it on the page).
class TfrxHeader : public TfrxBand {
    Q_OBJECT
    Q_PROPERTY(bool ReprintOnNewPage MEMBER ReprintOnNewPage)
public:
    using TfrxBand::TfrxBand;
    bool ReprintOnNewPage = false;
};

// Printed below its data band (the nearest data band above it on the page).
class TfrxFooter : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

class TfrxMasterData : public TfrxDataBand {
    Q_OBJECT
public:
    using TfrxDataBand::TfrxDataBand;
};

class TfrxDetailData : public TfrxDataBand {
    Q_OBJECT
public:
    using TfrxDataBand::TfrxDataBand;
};

class TfrxSubdetailData : public TfrxDataBand {
    Q_OBJECT
public:
    using TfrxDataBand::TfrxDataBand;
};

// Opens a group: printed before the first record and again whenever the
// value of Condition (an expression) changes.
class TfrxGroupHeader : public TfrxBand {
    Q_OBJECT
    Q_PROPERTY(QString Condition MEMBER Condition)
    Q_PROPERTY(bool KeepTogether MEMBER KeepTogether)
    Q_PROPERTY(bool ReprintOnNewPage MEMBER ReprintOnNewPage)
    Q_PROPERTY(bool ResetPageNumbers MEMBER ResetPageNumbers)
public:
    using TfrxBand::TfrxBand;
    QString Condition;
    bool KeepTogether = false;
    bool ReprintOnNewPage = false;
    bool ResetPageNumbers = false;
};

class TfrxGroupFooter : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

class TfrxChild : public TfrxBand {
    Q_OBJECT
public:
    using TfrxBand::TfrxBand;
};

// Printed over (PrintOnTop) or under everything else on every page, from
// the page's top margin, taking no room.
class TfrxOverlay : public TfrxBand {
    Q_OBJECT
    Q_PROPERTY(bool PrintOnTop MEMBER PrintOnTop)
public:
    using TfrxBand::TfrxBand;
    bool PrintOnTop = false;
};
