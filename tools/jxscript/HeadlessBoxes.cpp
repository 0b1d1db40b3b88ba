#include "tools/jxscript/HeadlessBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

namespace jx::jxscript {

HeadlessBoxes::HeadlessBoxes(QTextStream& err) : err_(err) { qApp->installEventFilter(this); }

HeadlessBoxes::~HeadlessBoxes() { qApp->removeEventFilter(this); }

bool HeadlessBoxes::eventFilter(QObject* watched, QEvent* event) {
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
    if (!box) return false;
    QString text = box->text();
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    err_ << "box " << box->windowTitle() << '|' << text << Qt::endl;
    // Answered once its own loop runs.
    QMetaObject::invokeMethod(box, [box = QPointer<QMessageBox>(box)] {
        if (!box) return;
        if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
        else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        else box->reject();
    }, Qt::QueuedConnection);
    return false;
}

} // namespace jx::jxscript
