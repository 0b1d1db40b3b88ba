#include "report/engine/views/BarcodeFace.h"

#include "report/engine/prepare/TextLayout.h"

#include <algorithm>

namespace jx::engine {

namespace {

// Outputs ask for a few sizes each; a view drawn at many zooms starts over
// rather than growing without end.
constexpr std::size_t kKeptSizes = 16;
// The size glyph numbers are looked up at (they do not depend on it).
constexpr int kLookupSize = 64;

} // namespace

BarcodeFace::BarcodeFace(const TfrxFont& font) : FSource(font) {}

std::shared_ptr<const BarcodeFace> BarcodeFace::Keep(std::shared_ptr<const BarcodeFace>& kept, const TfrxFont& font) {
    if (!kept || !(kept->Source() == font)) kept = std::make_shared<const BarcodeFace>(font);
    return kept;
}

const QFont& BarcodeFace::font() const {
    if (!FFont) FFont = OutputFont(FSource);
    return *FFont;
}

QFont BarcodeFace::Font() const {
    std::lock_guard lock(FLock);
    return font();
}

QRawFont BarcodeFace::At(int pixelSize) const {
    std::lock_guard lock(FLock);
    if (auto kept = FSizes.find(pixelSize); kept != FSizes.end()) return kept->second;
    if (FSizes.size() >= kKeptSizes) FSizes.clear();
    QFont sized = font();
    sized.setPixelSize(std::max(1, pixelSize));
    return FSizes.emplace(pixelSize, QRawFont::fromFont(sized)).first->second;
}

std::vector<quint32> BarcodeFace::Glyphs(const QString& text) const {
    if (text.isEmpty()) return {};
    // Line breaks, combining marks and scripts that are shaped need the text
    // layout; bar code texts are nearly always plain Latin.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() >= 0x300; }))
        return {};
    const QRawFont raw = At(kLookupSize);
    if (!raw.isValid()) return {};
    const QList<quint32> found = raw.glyphIndexesForString(text);
    if (found.size() != text.size() || found.contains(0u)) return {};
    return {found.begin(), found.end()};
}

} // namespace jx::engine
