#pragma once
// The registry keys of one class, written and removed in the order the
// server registers and unregisters them. The root is HKEY_CLASSES_ROOT, or
// HKEY_CURRENT_USER with the prefix Software\Classes\ per user. The library
// path is written as it is: Linux paths have no 8.3 short form, and a path
// with a space is read back whole.
#include "platform/com/Guid.h"

#include <QString>

namespace jx::jxinterface {

using namespace jx::com;

struct ClassRegistration {
    CLSID classId;
    QString progId;
    QString description;
    QString serverFile;
    QString threadingModel;
    GUID libId;
    WORD majorVersion = 0;
    WORD minorVersion = 0;
};

class ClassRegistry {
public:
    explicit ClassRegistry(bool perUser) : FPerUser(perUser) {}

    // Both throw jx::Exception at the first step that fails. A key that is
    // already gone is no failure of the removal.
    void Register(const ClassRegistration& entry) const;
    void Unregister(const ClassRegistration& entry) const;

private:
    bool FPerUser;
};

} // namespace jx::jxinterface
