#pragma once
// How the designer shows a cross table: one line of each axis with the
// field names as keys and a cell under each cell level, laid out with the
// table's memos, cut to the view's box.
#include "report/engine/ViewDrawing.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

class TfrxCustomCrossView;

namespace jx::engine {

class CrossDesignDrawing : public ViewDrawing {
public:
    explicit CrossDesignDrawing(const TfrxCustomCrossView& cross);
    void Draw(QPainter& painter, const QRectF& box, double unitsPerMm) const override;
    // The sample's cells, from the view's top left corner (mm).
    const PreparedPage& Sample() const { return FSample; }

private:
    PreparedPage FSample;
};

} // namespace jx::engine
