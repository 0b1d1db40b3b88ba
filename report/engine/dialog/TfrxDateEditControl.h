#pragma once
// A date (or time) field with a drop-down calendar. Date and Time are day
// numbers as scripts compute with them (days since 1899-12-30; Time the
// fraction of a day), as the template stores them.
#include "report/engine/dialog/DialogTypes.h"
#include "report/engine/dialog/TfrxDialogControl.h"

class TfrxDateEditControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(double Date READ Date WRITE SetDate)
    Q_PROPERTY(double Time READ Time WRITE SetTime)
    Q_PROPERTY(frxdlg::TDateTimeKind Kind MEMBER Kind)
    Q_PROPERTY(frxdlg::TDTDateFormat DateFormat MEMBER DateFormat)
    Q_PROPERTY(bool WeekNumbers MEMBER WeekNumbers)
    Q_PROPERTY(QString OnChange MEMBER OnChange)
public:
    explicit TfrxDateEditControl(QObject* owner = nullptr);
    ~TfrxDateEditControl() override;

    // Today when the field has no date of its own.
    double Date() const;
    // The whole days count (a fraction is dropped; Time holds the time).
    void SetDate(double date);
    double Time() const { return FTime; }
    void SetTime(double time);

    frxdlg::TDateTimeKind Kind = frxdlg::dtkDate;
    frxdlg::TDTDateFormat DateFormat = frxdlg::dfShort;
    bool WeekNumbers = false;
    QString OnChange;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool ColorIsField() const override { return true; }

private:
    double FDate = 0;
    double FTime = 0;
};
