#pragma once
// The script side of the bridge (resources/activex.js): a function
// expression install(global, send, options) -> fire(id, event, args).
#include <QString>

namespace jx::activex {

QString ShimSource();

} // namespace jx::activex
