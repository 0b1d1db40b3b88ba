#pragma once
#include <QByteArray>

namespace jx::bench {

// Report-template XML of at least `bytes` bytes: pages of data bands with memo
// views carrying varied positions, fonts and Chinese texts, as the designer saves them.
QByteArray sampleTemplate(int bytes);

} // namespace jx::bench
