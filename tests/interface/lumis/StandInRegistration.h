#pragma once
// The stand-in for the outside component registered in the hives the
// running RegistrySandbox names, and a bridge object's failures read back.
#include "platform/com/Com.h"

#include <QString>

namespace jx::test {

inline const QString kStandInLibrary = QStringLiteral(JX_N_YHYDJK);

// Writes the class keys of n_yhydjk (in process, apartment threaded).
void RegisterStandIn();

// The calling thread's error information, taken out of its slot.
struct ErrorInfoText {
    QString description;
    QString source;
};
ErrorInfoText TakeErrorInfo();

} // namespace jx::test
