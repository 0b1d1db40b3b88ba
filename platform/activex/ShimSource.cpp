#include "platform/activex/ShimSource.h"

#include <QFile>

namespace jx::activex {

QString ShimSource() {
    QFile file(QStringLiteral(":/jx/activex/activex.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace jx::activex
