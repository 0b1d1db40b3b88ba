#pragma once
// The levels of log lines, most severe first.
#include <QString>

namespace jx::log {

enum class Level { Emergency = 0, Alert, Fatal, Error, Warning, Hint, Message, Debug };

QString levelName(Level level);
// The same name as a static Latin-1 text.
const char* levelNameText(Level level);

} // namespace jx::log
