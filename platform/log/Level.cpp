#include "platform/log/Level.h"

namespace jx::log {

namespace {
const char* const kLevelNames[] = {"Emergency", "Alert", "Fatal",   "Error",
                                   "Warning",   "Hint",  "Message", "Debug"};
}

const char* levelNameText(Level level) { return kLevelNames[static_cast<int>(level)]; }

QString levelName(Level level) { return QString::fromLatin1(levelNameText(level)); }

} // namespace jx::log
