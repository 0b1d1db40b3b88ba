#pragma once
// Compares two templates as XML: the same elements in the same order, each
// with the same attributes and values (in order). Layout between elements,
// quoting and character references do not count.
#include <QByteArray>
#include <QString>

namespace jx::templatecheck {

// Empty when equal; otherwise where they first differ ("line 12: ...").
QString FirstDifference(const QByteArray& before, const QByteArray& after);

} // namespace jx::templatecheck
