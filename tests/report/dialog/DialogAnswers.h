#pragma once
// Answers the dialog pages a report shows, one action per form in the
// order they come up, as a user would: each action fills the form's
// widgets (found by control name) and clicks or closes it. The window
// titles of the forms answered are kept.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace jx::test {

class DialogAnswers {
public:
    using Action = std::function<void(QWidget& form)>;

    explicit DialogAnswers(std::deque<Action> actions) : FActions(std::move(actions)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* form = QApplication::activeModalWidget();
            if (!form || form == FLast || FActions.empty()) return;
            FLast = form;
            FTitles << form->windowTitle();
            Action action = std::move(FActions.front());
            FActions.pop_front();
            action(*form);
        });
        FTimer.start();
    }

    const QStringList& titles() const { return FTitles; }
    bool allUsed() const { return FActions.empty(); }

    // Types `text` into the widget key by key: ASCII through QTest's key
    // clicks, other characters (which those do not know) as key events
    // carrying the character.
    static void Type(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(widget, char(c.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }

    // The form's widget for the control of that name.
    template <typename W>
    static W* Control(QWidget& form, const QString& name) {
        return form.findChild<W*>(name);
    }

private:
    std::deque<Action> FActions;
    QPointer<QWidget> FLast;
    QStringList FTitles;
    QTimer FTimer;
};

} // namespace jx::test
