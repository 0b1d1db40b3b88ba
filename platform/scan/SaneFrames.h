#pragma once
// Turns the frames SANE delivers into a picture.
#include <QByteArray>
#include <QImage>
#include <sane/sane.h>
#include <vector>

namespace jx::scan {

struct SaneFrame {
    SANE_Parameters parameters{};
    QByteArray data;
};

// Gray frames give a one-bit or 8-bit grey picture, colour frames (one RGB
// frame or three single-colour frames) a 24-bit picture. 16-bit samples keep
// their high byte. A null picture when the frames do not fit together.
QImage imageFromFrames(const std::vector<SaneFrame>& frames);

} // namespace jx::scan
