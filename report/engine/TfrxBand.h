#pragma once
// A band: a horizontal strip of a report page that the engine outputs as a
// whole (a title, a header, one row per record...). Views lie on bands.
#include "report/engine/TfrxFill.h"
#include "report/engine/TfrxReportComponent.h"

#include <memory>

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
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(frxfill::TfrxFillType FillType MEMBER FillType)
    Q_PROPERTY(TfrxFill Fill MEMBER Fill)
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
    // The band's background under its views: a colour ("Fill.BackColor";
    // invalid: none) or a fill.
    QColor Color;
    frxfill::TfrxFillType FillType = frxfill::ftBrush;
    TfrxFill Fill;

    // The child band that Child names, when the report has one.
    TfrxChild* ChildBand() const;

    bool CanContain(const QMetaObject& childClass) const override;
    bool StoresProperty(QStringView name) const override { return FillStoresProperty(FillType, name); }
    // The fill outputs paint when it is more than the plain Color; null otherwise.
    std::shared_ptr<const TfrxAreaFill> PaintedFill() const { return PaintedFillOf(FillType, Fill, Color, FPaintedFill); }

private:
    mutable std::shared_ptr<const TfrxAreaFill> FPaintedFill;
};
