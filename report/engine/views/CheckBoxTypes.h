#pragma once
// The marks of check box views, stored in templates by key ("csCheck").
#include <QObject>

namespace frxchk {
Q_NAMESPACE

enum TfrxCheckStyle { csCross, csCheck, csLineCross, csPlus };
Q_ENUM_NS(TfrxCheckStyle)

enum TfrxUncheckStyle { usEmpty, usCross, usLineCross, usMinus };
Q_ENUM_NS(TfrxUncheckStyle)

} // namespace frxchk
