#pragma once
// A view: an object that shows something on a band (memo, picture, line,
// shape). A view may be bound to a field of a data set.
#include "report/engine/TfrxFill.h"
#include "report/engine/TfrxFrame.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReportComponent.h"
#include "report/engine/ViewDrawing.h"

#include <QColor>
#include <QPointer>
#include <memory>


class TfrxView : public TfrxReportComponent {
    Q_OBJECT
    Q_PROPERTY(QString DataSetName READ DataSetName WRITE SetDataSetName)
    Q_PROPERTY(QString DataField MEMBER DataField)
    Q_PROPERTY(TfrxFrame Frame MEMBER Frame)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(frxfill::TfrxFillType FillType MEMBER FillType)
    Q_PROPERTY(TfrxFill Fill MEMBER Fill)
    Q_PROPERTY(bool Printable MEMBER Printable)
    Q_PROPERTY(QString TagStr MEMBER TagStr)
    Q_PROPERTY(frx::TfrxShiftMode ShiftMode MEMBER ShiftMode)
    Q_PROPERTY(frx::TfrxAlign Align MEMBER Align)
    Q_PROPERTY(QString OnAfterData MEMBER OnAfterData)
public:
    explicit TfrxView(QObject* owner = nullptr);
    ~TfrxView() override;

    // The data set of DataField. Setting it also sets DataSetName; templates
    // store only the name, which the report binds again by name.
    TfrxDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TfrxDataSet* dataSet);
    QString DataSetName() const { return FDataSetName; }
    void SetDataSetName(const QString& name) { FDataSetName = name; }

    // Bound to a data field: a data set is set and DataField is not empty.
    bool IsDataField() const;

    // The view's steps in each output of its band while a report is
    // prepared: BeforePrint keeps what the data step changes, GetData takes
    // the data of the current record, AfterPrint puts back what BeforePrint
    // kept. Failures throw.
    virtual void BeforePrint() {}
    virtual void GetData() {}
    virtual void AfterPrint() {}

    // The drawing of a view that draws itself, with its current data; null
    // for the views that outputs draw from their properties.
    virtual std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const { return nullptr; }

    QString DataField;
    TfrxFrame Frame;
    // Fill colour (the brush's back colour); invalid means no fill.
    QColor Color;
    frxfill::TfrxFillType FillType = frxfill::ftBrush;
    TfrxFill Fill;
    bool Printable = true;
    QString TagStr;
    // Moves down with the views above it that grow: by their growth
    // (smAlways) or only as far as they would overlap it (smWhenOverlapped).
    frx::TfrxShiftMode ShiftMode = frx::smAlways;
    frx::TfrxAlign Align = frx::baNone;
    QString OnAfterData;

    bool CanContain(const QMetaObject& childClass) const override;
    // Only the settings of the fill kind in use go into the template (the
    // Windows engine knows no others on that kind).
    bool StoresProperty(QStringView name) const override;

    // The fill outputs paint when it is more than the plain Color (a
    // pattern, a gradient, glass); null otherwise.
    std::shared_ptr<const TfrxAreaFill> PaintedFill() const;

private:
    QPointer<TfrxDataSet> FDataSet;
    mutable std::shared_ptr<const TfrxAreaFill> FPaintedFill;
    QString FDataSetName;
};

// A view whose height can grow with its content while the report is prepared.
class TfrxStretcheable : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(frx::TfrxStretchMode StretchMode MEMBER StretchMode)
public:
    using TfrxView::TfrxView;
    frx::TfrxStretchMode StretchMode = frx::smDontStretch;
};
