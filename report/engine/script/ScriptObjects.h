#pragma once
// The objects scripts create (TStringList.Create). Their engine owns them
// until the script frees them (Free, FreeAndNil) or the script is compiled
// again; values holding a freed object read as nil.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace jx::script {

class ScriptObjects {
public:
    // Creates an object of a class scripts may create ("TStringList"); null
    // for any other class name. Fails once kMaxLive objects are alive, so
    // that a loop that never frees cannot eat the memory.
    QObject* create(const QString& className);
    static bool canCreate(const QString& className);
    // Frees an object the script created; false for any other object.
    bool free(QObject* object);
    void clear() { objects_.clear(); }
    std::size_t count() const { return objects_.size(); }

    static constexpr std::size_t kMaxLive = 100'000;

private:
    std::vector<std::unique_ptr<QObject>> objects_;
};

} // namespace jx::script
