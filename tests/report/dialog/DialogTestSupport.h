#pragma once
// The dialog fixtures' folder and the widgets of a shown form, by control
// name.
#include "DialogAnswers.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <string>

namespace jx::test {

inline QString fixture(const QString& name) { return QDir(QStringLiteral(JX_DIALOG_FIXTURES)).filePath(name); }

// The form's widget for the control; throws when the form has none.
template <typename W>
W& control(QWidget& form, const char* name) {
    W* w = DialogAnswers::Control<W>(form, QString::fromLatin1(name));
    if (!w) throw std::runtime_error(std::string("no control ") + name + " on " + form.windowTitle().toStdString());
    return *w;
}

inline void click(QWidget& form, const char* button) {
    QTest::mouseClick(&control<QPushButton>(form, button), Qt::LeftButton);
}

} // namespace jx::test
