#include "report/engine/crosstab/CrossDesignDrawing.h"

#include "report/engine/crosstab/CrossPages.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/output/PageRenderer.h"
#include "report/engine/prepare/TextLayout.h"

#include <QPainter>

namespace jx::engine {

namespace {

QVariantList namesOf(const QStringList& fields, int levels, const QString& stand) {
    QVariantList names;
    for (int i = 0; i < levels; ++i) names.push_back(i < fields.size() ? fields[i] : stand);
    return names;
}

} // namespace

CrossDesignDrawing::CrossDesignDrawing(const TfrxCustomCrossView& cross) {
    CrossMatrix sample;
    sample.SetLevels(cross.RowLevels(), cross.ColumnLevels(), cross.CellLevels());
    const auto* db = qobject_cast<const TfrxDBCrossView*>(&cross);
    QVariantList zeros;
    for (int i = 0; i < cross.CellLevels(); ++i) zeros.push_back(0);
    sample.AddValue(namesOf(db ? db->RowFields : QStringList(), cross.RowLevels(), QStringLiteral("行")),
                    namesOf(db ? db->ColumnFields : QStringList(), cross.ColumnLevels(), QStringLiteral("列")), zeros);
    const TextMeasurer measurer;
    const CrossGrid grid = LayOutCross(sample, cross.PartMemos(), cross.Options(), measurer);
    CrossPiece whole{grid.HeaderColumns, grid.Columns(), grid.HeaderRows, grid.Rows(), true, true};
    EmitCrossPiece(grid, whole, QPointF(0, 0), cross.Name(), FSample.Objects);
}

void CrossDesignDrawing::Draw(QPainter& painter, const QRectF& box, double unitsPerMm) const {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.topLeft());
    DrawPreparedPage(painter, FSample, unitsPerMm, RenderTarget::Screen);
    painter.restore();
}

} // namespace jx::engine
