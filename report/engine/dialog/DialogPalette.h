#pragma once
// The controls the designer offers for dialog pages, in palette order,
// with their tips and the size a new one takes (screen pixels, those of
// the Windows controls of the same kind).
#include <QSize>
#include <QString>
#include <vector>

class QMetaObject;

namespace jx::engine {

struct DialogPaletteItem {
    const QMetaObject* cls = nullptr;
    QString hint;
    QSize size;
};

const std::vector<DialogPaletteItem>& DialogPalette();

// The size of a new control of that class ({75, 25} for one not listed).
QSize DefaultControlSize(const QMetaObject& cls);

} // namespace jx::engine
