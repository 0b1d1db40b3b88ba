#include "report/engine/TfrxFill.h"

#include <QLatin1String>

bool FillStoresProperty(frxfill::TfrxFillType type, QStringView property) {
    if (property.startsWith(u"Fill.")) return TfrxFill::BelongsTo(type, property.mid(5));
    return true;
}

std::shared_ptr<const TfrxAreaFill> PaintedFillOf(frxfill::TfrxFillType type, const TfrxFill& fill,
                                                  const QColor& color, std::shared_ptr<const TfrxAreaFill>& last) {
    if (type == frxfill::ftBrush && fill.Style == frxfill::bsSolid) return nullptr;
    TfrxAreaFill painted{type, fill, color};
    if (!last || !(*last == painted)) last = std::make_shared<const TfrxAreaFill>(std::move(painted));
    return last;
}

bool TfrxFill::BelongsTo(frxfill::TfrxFillType type, QStringView member) {
    auto any = [&](std::initializer_list<QLatin1String> names) {
        for (QLatin1String n : names)
            if (member.compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    switch (type) {
    case frxfill::ftBrush: return any({QLatin1String("ForeColor"), QLatin1String("Style")});
    case frxfill::ftGradient:
        return any({QLatin1String("StartColor"), QLatin1String("EndColor"), QLatin1String("GradientStyle")});
    case frxfill::ftGlass:
        return any({QLatin1String("Color"), QLatin1String("Blend"), QLatin1String("Hatch"), QLatin1String("Orientation")});
    }
    return false;
}
