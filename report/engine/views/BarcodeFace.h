#pragma once
// The font of a bar code view's readable text, shared by the drawings the
// view makes for its records: the font is looked up once, and its glyphs at
// each size an output asks for are kept, so that thousands of labels are
// drawn as ready glyph runs instead of being shaped one by one.
#include "report/engine/TfrxFont.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace jx::engine {

class BarcodeFace {
public:
    explicit BarcodeFace(const TfrxFont& font);
    // The face a view keeps for its font, made anew when the font changed.
    static std::shared_ptr<const BarcodeFace> Keep(std::shared_ptr<const BarcodeFace>& kept, const TfrxFont& font);

    const TfrxFont& Source() const { return FSource; }
    // The font as outputs draw it (mapped family, no hinting or kerning).
    QFont Font() const;
    // The glyphs of text in the font; empty where the text needs the text
    // layout: a character the font lacks (fallback fonts), line breaks,
    // characters beyond Latin.
    std::vector<quint32> Glyphs(const QString& text) const;
    // The font at a pixel size; invalid where it cannot be loaded.
    QRawFont At(int pixelSize) const;

private:
    const QFont& font() const; // under FLock

    TfrxFont FSource;
    mutable std::mutex FLock;
    // Looked up when first drawn: preparation only hands the face on (a
    // font looked up there slowed the preparation of the following rows).
    mutable std::optional<QFont> FFont;
    mutable std::unordered_map<int, QRawFont> FSizes;
};

} // namespace jx::engine
