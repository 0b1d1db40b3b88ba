#pragma once
// Values between VARIANTs and the bridge's JSON form of script values:
// text, numbers and Booleans as they are; undefined {"type":"empty"},
// null {"type":"null"}, numbers JSON cannot hold {"type":"double","text"},
// dates {"type":"date","time": ms since the epoch} and objects
// {"type":"object","id",...}.
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <QJsonObject>
#include <QJsonValue>

namespace jx::activex {

// The objects a script holds, by id.
class ObjectIds {
public:
    // The script's description of an object, which becomes one of its own.
    virtual QJsonObject adopt(com::ComPtr<com::IDispatch> object) = 0;
    // The object of an id the script holds; null for none.
    virtual com::IDispatch* find(qint64 id) const = 0;

protected:
    ~ObjectIds() = default;
};

QJsonValue toScript(const com::VARIANT& value, ObjectIds& objects);
// Throws ScriptError ("Type mismatch") for a value of no known form.
com::Variant fromScript(const QJsonValue& value, const ObjectIds& objects);

} // namespace jx::activex
