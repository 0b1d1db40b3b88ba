#include "report/engine/script/ScriptObjects.h"

#include "platform/core/Exception.h"
#include "report/engine/script/TStringList.h"

namespace jx::script {

bool ScriptObjects::canCreate(const QString& className) {
    return className.compare(QLatin1String("TStringList"), Qt::CaseInsensitive) == 0;
}

QObject* ScriptObjects::create(const QString& className) {
    if (!canCreate(className)) return nullptr;
    if (objects_.size() >= kMaxLive)
        throw Exception(QStringLiteral("Too many objects: the script has %1 objects it never freed").arg(objects_.size()));
    objects_.push_back(std::make_unique<TStringList>());
    return objects_.back().get();
}

bool ScriptObjects::free(QObject* object) {
    if (!object) return false;
    // Scripts mostly free what they made last.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (it->get() != object) continue;
        objects_.erase(std::next(it).base());
        return true;
    }
    return false;
}

} // namespace jx::script
