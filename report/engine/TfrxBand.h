#pragma once
// A band: a horizontal strip of a report page that the engine outputs as a
// whole (a title, a header, one row per record...). Views lie on bands.
#include "report/engine/TfrxReportComponent.h"

class TfrxChild;

class TfrxBand : public TfrxReportComponent {
    Q_OBJECT
    Q_PROPERTY(QString Child MEMBER Child)
    Q_PROPERTY(bool Stretched MEMBER Stretched)
    Q_PROPERTY(bool StartNewPage MEMBER StartNewPage)
    Q_PROPERTY(bool AllowSplit MEMBER AllowSplit)
    Q_PROPERTY(bool KeepChild MEMBER KeepChild)
    Q_PROPERTY(bool PrintChildIfInvisible MEMBER PrintChildIfInvisible)
    Q_PROPERTY(QString OnAfterCalcHeight MEMBER OnAfterCalcHeight)
public:
    explicit TfrxBand(QObject* owner = nullptr);
    ~TfrxBand() override;

    // Name of the child band printed right after this one.
    QString Child;
    bool Stretched = false;
    bool StartNewPage = false;
    bool AllowSplit = false;
    bool KeepChild = false;
    bool PrintChildIfInvisible = false;
    QString OnAfterCalcHeight;

    // The child band that Child names, when the report has one.
    TfrxChild* ChildBand() const;

    bool CanContain(const QMetaObject& childClass) const override;
};
