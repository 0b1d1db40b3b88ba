#include "platform/scan/SaneFrames.h"

#include <cstring>

namespace jx::scan {
namespace {

// Sample x of a row scaled to 0..255; channels interleaved by `stride`.
int sampleAt(const uchar* row, int depth, int index) {
    switch (depth) {
    case 1: return (row[index / 8] & (0x80 >> (index % 8))) ? 255 : 0;
    case 8: return row[index];
    case 16: {
        quint16 v;
        std::memcpy(&v, row + 2 * index, 2);  // host byte order
        return v >> 8;
    }
    default: return 0;
    }
}

bool usable(const SANE_Parameters& p) {
    return p.pixels_per_line > 0 && p.bytes_per_line > 0 && (p.depth == 1 || p.depth == 8 || p.depth == 16);
}

int lineCount(const SaneFrame& f) {
    return static_cast<int>(f.data.size() / f.parameters.bytes_per_line);
}

QImage grayImage(const SaneFrame& f) {
    const auto& p = f.parameters;
    const int width = p.pixels_per_line;
    const int height = lineCount(f);
    if (p.depth == 1) {
        // SANE's line art: a set bit is black.
        QImage image(width, height, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        const int bytes = (width + 7) / 8;
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), f.data.constData() + qsizetype(y) * p.bytes_per_line, bytes);
        return image;
    }
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(f.data.constData()) + qsizetype(y) * p.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) out[x] = uchar(sampleAt(row, p.depth, x));
    }
    return image;
}

QImage rgbImage(const SaneFrame& f) {
    const auto& p = f.parameters;
    const int width = p.pixels_per_line;
    const int height = lineCount(f);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(f.data.constData()) + qsizetype(y) * p.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < 3 * width; ++x) out[x] = uchar(sampleAt(row, p.depth, x));
    }
    return image;
}

QImage threePassImage(const std::vector<SaneFrame>& frames) {
    const SaneFrame* planes[3] = {};
    for (const auto& f : frames) {
        switch (f.parameters.format) {
        case SANE_FRAME_RED: planes[0] = &f; break;
        case SANE_FRAME_GREEN: planes[1] = &f; break;
        case SANE_FRAME_BLUE: planes[2] = &f; break;
        default: break;
        }
    }
    if (!planes[0] || !planes[1] || !planes[2]) return {};
    const int width = planes[0]->parameters.pixels_per_line;
    int height = lineCount(*planes[0]);
    for (const auto* plane : planes) {
        if (plane->parameters.pixels_per_line != width) return {};
        height = std::min(height, lineCount(*plane));
    }
    QImage image(width, height, QImage::Format_RGB888);
    for (int c = 0; c < 3; ++c) {
        const auto& p = planes[c]->parameters;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uchar*>(planes[c]->data.constData()) + qsizetype(y) * p.bytes_per_line;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x) out[3 * x + c] = uchar(sampleAt(row, p.depth, x));
        }
    }
    return image;
}

} // namespace

QImage imageFromFrames(const std::vector<SaneFrame>& frames) {
    if (frames.empty()) return {};
    for (const auto& f : frames)
        if (!usable(f.parameters)) return {};
    const SaneFrame& first = frames.front();
    if (lineCount(first) == 0) return {};
    switch (first.parameters.format) {
    case SANE_FRAME_GRAY: return grayImage(first);
    case SANE_FRAME_RGB: return rgbImage(first);
    default: return threePassImage(frames);
    }
}

} // namespace jx::scan
