#include "platform/registry/KeyPath.h"

namespace jx::registry {

std::optional<KeyPath> KeyPath::resolve(const KeyPath& base, const QString& text) {
    QString rest = text;
    KeyPath path;
    if (rest.startsWith(QLatin1Char('\\')))
        rest.remove(0, 1);
    else
        path = base;
    if (rest.endsWith(QLatin1Char('\\'))) rest.chop(1);
    if (rest.isEmpty()) return path;
    const QStringList names = rest.split(QLatin1Char('\\'));
    for (const QString& name : names)
        if (name.isEmpty()) return std::nullopt;
    path.names_ += names;
    return path;
}

KeyPath KeyPath::parent() const {
    KeyPath up = *this;
    if (!up.names_.isEmpty()) up.names_.removeLast();
    return up;
}

} // namespace jx::registry
