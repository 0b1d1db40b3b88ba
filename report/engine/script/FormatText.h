#pragma once
// Format(pattern, [arguments]) of the script language: "%" [index ":"] ["-"]
// [width | "*"] ["." precision | ".*"] type, with the types of number
// display formats (d u x f n e g) and s for text. Arguments are used in
// order unless an index names one; a missing or unfitting argument throws
// jx::Exception naming the specifier.
#include "report/engine/script/Value.h"

#include <vector>

namespace jx::script {

QString formatText(const QString& pattern, const std::vector<Value>& arguments);

} // namespace jx::script
