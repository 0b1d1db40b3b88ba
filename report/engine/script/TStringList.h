#pragma once
// A string list a script makes for itself (TStringList.Create): its lines
// and settings; the script reaches its members through ScriptHost.
#include "report/engine/script/StringList.h"

#include <QObject>

namespace jx::script {

class TStringList : public QObject {
    Q_OBJECT
public:
    TStringList() { Data.ownSettings = true; }
    StringListData Data;
};

} // namespace jx::script
