#include "tests/report/crosstab/CrossFixture.h"

#include "report/engine/TfrxBand.h"
#include "report/engine/crosstab/TfrxCrossView.h"

#include <cmath>
#include <memory>

namespace jx::test {

Cells CellsOf(const engine::PreparedPage& page, const QString& name) {
    Cells cells;
    for (const engine::PreparedObject& o : page.Objects)
        if (o.Name == name && o.Kind == engine::PreparedKind::Text) cells.push_back(&o);
    return cells;
}

QStringList TextsOf(const Cells& cells) {
    QStringList texts;
    for (const auto* c : cells) texts.push_back(c->Text);
    return texts;
}

const engine::PreparedObject* CellWithText(const Cells& cells, const QString& text) {
    for (const auto* c : cells)
        if (c->Text == text) return c;
    return nullptr;
}

const engine::PreparedObject* CellAt(const Cells& cells, const engine::PreparedObject* rowCell,
                                     const engine::PreparedObject* columnCell) {
    if (!rowCell || !columnCell) return nullptr;
    for (const auto* c : cells)
        if (std::abs(c->Rect.top() - rowCell->Rect.top()) < 1e-6 && std::abs(c->Rect.left() - columnCell->Rect.left()) < 1e-6)
            return c;
    return nullptr;
}

namespace {

template <typename T>
T* addView(TfrxBand* band, const QString& name, double width, double height) {
    auto view = std::make_unique<T>();
    view->SetParent(band);
    T* raw = view.release();
    raw->SetName(name);
    raw->SetBounds(0, 0, width, height);
    return raw;
}

} // namespace

TfrxCrossView* AddCross(TfrxBand* band, const QString& name, double width, double height) {
    return addView<TfrxCrossView>(band, name, width, height);
}

TfrxDBCrossView* AddDBCross(TfrxBand* band, const QString& name, double width, double height) {
    return addView<TfrxDBCrossView>(band, name, width, height);
}

} // namespace jx::test
