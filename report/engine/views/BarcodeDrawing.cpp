#include "report/engine/views/BarcodeDrawing.h"

#include "report/engine/prepare/TextLayout.h"
#include "report/engine/views/BarcodeData.h"
#include "report/engine/views/ZintSymbol.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPolygonF>
#include <QRawFont>
#include <QVarLengthArray>
#include <QTransform>
#include <QtMath>
#include <zint.h>

#include <algorithm>
#include <cmath>

namespace jx::engine {

namespace {

// Device units per mm from which glyphs are placed on whole units (about
// 250 dpi: a unit is 0.1 mm or less).
constexpr double kWholeUnitsPerMm = 10;

QPolygonF hexagon(const zint_vector_hexagon& h) {
    QPolygonF points;
    for (int i = 0; i < 6; ++i) {
        const double a = qDegreesToRadians(30.0 + 60.0 * i + h.rotation);
        points << QPointF(h.x + h.diameter / 2 * std::cos(a), h.y + h.diameter / 2 * std::sin(a));
    }
    return points;
}

void addCircle(QPainterPath& path, const zint_vector_circle& c) {
    const double r = c.diameter / 2;
    if (c.width <= 0) {
        path.addEllipse(QPointF(c.x, c.y), r, r);
        return;
    }
    // A ring: the outer and inner edges of its stroke, filled odd-even.
    path.addEllipse(QPointF(c.x, c.y), r + c.width / 2, r + c.width / 2);
    path.addEllipse(QPointF(c.x, c.y), r - c.width / 2, r - c.width / 2);
}

} // namespace

BarcodeLook BarcodeLook::Of(int rotation, frx::TfrxHAlign hAlign, const TfrxFont& font, const QColor& bars) {
    return {QuarterTurn(rotation), hAlign, font, bars.isValid() ? bars : QColor(Qt::black)};
}

BarcodeDrawing::BarcodeDrawing(BarcodeRecipe recipe, const BarcodeLook& look, std::shared_ptr<const BarcodeFace> face)
    : FRecipe(std::move(recipe)), FLook(look), FFace(std::move(face)), FEncode(true) {}

BarcodeDrawing::BarcodeDrawing(const QString& error, const BarcodeLook& look)
    : FLook(look), FShapes(std::make_unique<Shapes>()) {
    FShapes->Error = error;
}

BarcodeDrawing::BarcodeDrawing(const BarcodeLook& look) : FLook(look), FShapes(std::make_unique<Shapes>()) {}

BarcodeDrawing::~BarcodeDrawing() = default;

QString BarcodeDrawing::ErrorText(const QString& cause) { return QStringLiteral("条码数据无效：%1").arg(cause); }

const BarcodeDrawing::Shapes& BarcodeDrawing::laidOut() const {
    if (FEncode) {
        std::call_once(FOnce, [this] {
            auto shapes = std::make_unique<Shapes>();
            layOut(*shapes);
            FShapes = std::move(shapes);
        });
    }
    return *FShapes;
}

QString BarcodeDrawing::Error() const { return laidOut().Error; }

bool BarcodeDrawing::IsEmpty() const {
    const Shapes& s = laidOut();
    return s.Rects.empty() && s.Others.isEmpty() && s.Error.isEmpty();
}

QSizeF BarcodeDrawing::SymbolSize() const {
    const Shapes& s = laidOut();
    return {s.Size.width() / s.UnitsPerMm, s.Size.height() / s.UnitsPerMm};
}

void BarcodeDrawing::layOut(Shapes& shapes) const {
    const BarcodeRecipe& r = FRecipe;
    ZintSymbol symbol(r.Symbology);
    symbol->show_hrt = r.ShowText ? 1 : 0;
    symbol->option_2 = r.Option2;
    symbol->input_mode |= r.InputModeFlags;
    symbol->whitespace_width = r.QuietZone;
    symbol->whitespace_height = r.QuietZone;
    if (r.Height > 0) symbol->height = r.Height;
    if (!symbol.Encode(r.Data.toUtf8())) {
        shapes.Error = ErrorText(symbol.Error());
        return;
    }
    const zint_vector* vector = symbol->vector;
    if (!vector) return;
    shapes.Size = QSizeF(vector->width, vector->height);
    double unitsPerMm = r.UnitsPerMm;
    if (unitsPerMm <= 0) {
        // Fitted: modules of the given size, smaller where the symbol would not fit.
        const double textMm = r.TextBelow.isEmpty() ? 0 : FLook.Font.Size * 25.4 / 72 * 1.3;
        unitsPerMm = r.MinUnitsPerMm;
        if (r.Box.width() > 0) unitsPerMm = std::max(unitsPerMm, vector->width / r.Box.width());
        if (r.Box.height() - textMm > 0) unitsPerMm = std::max(unitsPerMm, vector->height / (r.Box.height() - textMm));
    }
    shapes.UnitsPerMm = unitsPerMm;
    for (const zint_vector_rect* v = vector->rectangles; v; v = v->next) shapes.Rects.emplace_back(v->x, v->y, v->width, v->height);
    const auto sameRow = [&](const QRectF& bar) {
        return bar.top() == shapes.Rects.front().top() && bar.height() == shapes.Rects.front().height();
    };
    if (!shapes.Rects.empty() && shapes.Rects.front().height() > 0 && std::all_of(shapes.Rects.begin(), shapes.Rects.end(), sameRow)) {
        shapes.BarsTop = shapes.Rects.front().top();
        shapes.BarsHeight = shapes.Rects.front().height();
        for (QRectF& bar : shapes.Rects) bar = QRectF(bar.left(), 0, bar.width(), 1);
    }
    for (const zint_vector_hexagon* h = vector->hexagons; h; h = h->next) shapes.Others.addPolygon(hexagon(*h));
    shapes.Ground.setFillRule(Qt::OddEvenFill);
    for (const zint_vector_circle* c = vector->circles; c; c = c->next) addCircle(c->colour ? shapes.Ground : shapes.Others, *c);
    const auto glyphs = [&](const QString& text) { return FFace ? FFace->Glyphs(text) : std::vector<quint32>(); };
    for (const zint_vector_string* t = vector->strings; t; t = t->next) {
        QString text = QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length);
        std::vector<quint32> shaped = glyphs(text);
        shapes.Labels.push_back({QPointF(t->x, t->y), t->fsize, t->halign, std::move(text), std::move(shaped)});
    }
    if (!r.TextBelow.isEmpty()) {
        // The font's size in zint units, a line below the symbol.
        const double size = FLook.Font.Size * 25.4 / 72 * unitsPerMm;
        shapes.Labels.push_back(
            {QPointF(shapes.Size.width() / 2, shapes.Size.height() + size), size, 0, r.TextBelow, glyphs(r.TextBelow)});
        shapes.Size.setHeight(shapes.Size.height() + size * 1.3);
    }
}

void BarcodeDrawing::Draw(QPainter& painter, const QRectF& box, double k) const {
    const Shapes& shapes = laidOut();
    if (!shapes.Error.isEmpty()) {
        QFont font = OutputFont(FLook.Font);
        font.setPixelSize(std::max(1, int(std::lround(2.5 * k))));
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, shapes.Error);
        return;
    }
    if (shapes.Rects.empty() && shapes.Others.isEmpty()) return;
    QTransform turn;
    switch (FLook.Rotation) {
    case 90: turn.translate(box.left(), box.bottom()).rotate(-90); break;
    case 180: turn.translate(box.right(), box.bottom()).rotate(180); break;
    case 270: turn.translate(box.right(), box.top()).rotate(90); break;
    default: turn.translate(box.left(), box.top()); break;
    }
    const double length = FLook.Rotation == 90 || FLook.Rotation == 270 ? box.height() : box.width();
    const double s = k / shapes.UnitsPerMm; // device units per zint unit
    double x = 0;
    if (FLook.HAlign == frx::haRight) x = length - shapes.Size.width() * s;
    else if (FLook.HAlign == frx::haCenter) x = (length - shapes.Size.width() * s) / 2;
    const QTransform toBox = QTransform::fromTranslate(x, 0) * turn;
    const QTransform symbol = toBox * painter.worldTransform();

    // Few state changes: a PDF restates its graphics state at each. Upright
    // labels go first, placed in the painter's own coordinates with its pen
    // where that is their colour, so they change nothing; then the bars.
    if (!shapes.Labels.empty()) {
        const bool upright = toBox.type() <= QTransform::TxTranslate;
        if (!upright) painter.setWorldTransform(symbol);
        painter.setPen(FLook.Font.Color);
        const QPointF offset = upright ? QPointF(toBox.dx(), toBox.dy()) : QPointF();
        for (const Label& label : shapes.Labels) drawLabel(painter, label, s, k, offset);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FLook.Bars);
    painter.setWorldTransform(QTransform(s, 0, 0, s * shapes.BarsHeight, 0, s * shapes.BarsTop) * symbol);
    painter.drawRects(shapes.Rects.data(), int(shapes.Rects.size()));
    if (!shapes.Others.isEmpty() || !shapes.Ground.isEmpty()) {
        painter.setWorldTransform(QTransform::fromScale(s, s) * symbol);
        if (!shapes.Others.isEmpty()) painter.fillPath(shapes.Others, FLook.Bars);
        if (!shapes.Ground.isEmpty()) painter.fillPath(shapes.Ground, Qt::white);
    }
}

void BarcodeDrawing::drawLabel(QPainter& painter, const Label& label, double s, double k, QPointF offset) const {
    const double size = std::max(1.0, std::round(label.Size * s));
    const double x = label.At.x() * s + offset.x();
    // The label's anchor is its baseline, its descent (about a fifth of the
    // size) under it.
    const double bottom = label.At.y() * s + 0.21 * size + offset.y();
    if (const QRawFont raw = label.Glyphs.empty() ? QRawFont() : FFace->At(int(size)); raw.isValid()) {
        // Glyphs placed by their advances: no shaping per label. Where a
        // device unit is far too small to see (printers, PDF), they sit on
        // whole units, which keeps the PDF's numbers short.
        const int count = int(label.Glyphs.size());
        QVarLengthArray<QPointF, 32> advances(count);
        QVarLengthArray<QPointF, 32> places(count);
        raw.advancesForGlyphIndexes(label.Glyphs.data(), advances.data(), count, QRawFont::SeparateAdvances);
        double width = 0;
        for (const QPointF& advance : advances) width += advance.x();
        double at = x;
        if (label.HAlign == 0) at -= width / 2;
        else if (label.HAlign == 2) at -= width;
        const bool whole = k >= kWholeUnitsPerMm;
        const auto place = [whole](double v) { return whole ? std::round(v) : v; };
        const double baseline = place(bottom - raw.descent());
        for (int i = 0; i < count; ++i) {
            places[i] = QPointF(place(at), baseline);
            at += advances[i].x();
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setRawData(label.Glyphs.data(), places.data(), count);
        run.setUnderline(FLook.Font.Style.testFlag(frx::fsUnderline));
        run.setStrikeOut(FLook.Font.Style.testFlag(frx::fsStrikeOut));
        painter.drawGlyphRun(QPointF(), run);
        return;
    }
    QFont font = FFace ? FFace->Font() : OutputFont(FLook.Font);
    font.setPixelSize(int(size));
    painter.setFont(font);
    // Aligned by the painter on the label's anchor: no metrics of our own,
    // so the text is shaped once.
    const double wide = 40 * size;
    QRectF place(x - wide / 2, bottom - 2 * size, wide, 2 * size);
    Qt::Alignment align = Qt::AlignHCenter;
    if (label.HAlign == 1) {
        place.moveLeft(x);
        align = Qt::AlignLeft;
    } else if (label.HAlign == 2) {
        place.moveRight(x);
        align = Qt::AlignRight;
    }
    painter.drawText(place, int(align | Qt::AlignBottom), label.Text);
}

} // namespace jx::engine
