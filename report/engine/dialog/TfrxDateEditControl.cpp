#include "report/engine/dialog/TfrxDateEditControl.h"

#include "report/engine/script/DateTimeSerial.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <cmath>

using jx::script::encodeDateTime;
using jx::script::fromSerial;

TfrxDateEditControl::TfrxDateEditControl(QObject* owner) : TfrxDialogControl(owner) {
    Color = QColor(Qt::white);
}

double TfrxDateEditControl::Date() const {
    // A field without a date of its own shows today, as on Windows; a fixed
    // default keeps templates without one the same when written back.
    return FDate != 0 ? FDate : encodeDateTime(QDate::currentDate(), QTime());
}

TfrxDateEditControl::~TfrxDateEditControl() = default;

void TfrxDateEditControl::SetDate(double date) {
    FDate = std::floor(date);
    Apply<QDateTimeEdit>([&](QDateTimeEdit& e) { e.setDate(fromSerial(FDate).date()); });
}

void TfrxDateEditControl::SetTime(double time) {
    FTime = time - std::floor(time);
    Apply<QDateTimeEdit>([&](QDateTimeEdit& e) { e.setTime(fromSerial(FTime).time()); });
}

QWidget* TfrxDateEditControl::MakeWidget(QWidget* parent) {
    QDateTimeEdit* edit = nullptr;
    if (Kind == frxdlg::dtkTime) {
        edit = new QTimeEdit(fromSerial(FTime).time(), parent);
        edit->setDisplayFormat(QStringLiteral("H:mm:ss"));
        QObject::connect(edit, &QDateTimeEdit::timeChanged, this, [this](const QTime& t) {
            FTime = encodeDateTime(QDate(1899, 12, 30), t);
            Fire(OnChange);
        });
    } else {
        edit = new QDateEdit(fromSerial(Date()).date(), parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(DateFormat == frxdlg::dfLong ? QStringLiteral("yyyy'年'M'月'd'日'")
                                                            : QStringLiteral("yyyy/M/d"));
        if (edit->calendarWidget())
            edit->calendarWidget()->setVerticalHeaderFormat(WeekNumbers ? QCalendarWidget::ISOWeekNumbers
                                                                        : QCalendarWidget::NoVerticalHeader);
        QObject::connect(edit, &QDateTimeEdit::dateChanged, this, [this](const QDate& d) {
            FDate = encodeDateTime(d, QTime());
            Fire(OnChange);
        });
    }
    return edit;
}
