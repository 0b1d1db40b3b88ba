#pragma once
// What a script may use of an object, read from its type information: the
// methods and properties of its default interface and the events of its
// default source interface, by name in any letter case.
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/Dispatch.h"

#include <QString>
#include <optional>
#include <vector>

namespace jx::activex {

enum class MemberKind { Method, Property, Event };

struct Member {
    QString name;  // as the type information spells it
    com::DISPID dispid = com::DISPID_UNKNOWN;
    MemberKind kind = MemberKind::Property;
};

class DispatchMembers {
public:
    DispatchMembers() = default;

    // Methods and properties of the interface `info` describes.
    void addInterface(com::ITypeInfo* info);
    // Events of the dispinterface `info` describes.
    void addEvents(com::ITypeInfo* info);
    void add(Member member);

    const std::vector<Member>& all() const { return members_; }
    const Member* find(const QString& name) const;

private:
    std::vector<Member> members_;
};

// The type information of an object's default interface; empty without one.
com::ComPtr<com::ITypeInfo> InterfaceInfo(com::IDispatch* object);

// The object's event interface and its point: the default source interface
// of its class (the coclass in the library of its type information), else
// the first point it offers. Empty when it has none.
struct EventInterface {
    com::IID iid{};
    com::ComPtr<com::IConnectionPoint> point;
    com::ComPtr<com::ITypeInfo> info;  // may be empty
};
std::optional<EventInterface> FindEventInterface(com::IDispatch* object, const std::optional<com::CLSID>& clsid);

} // namespace jx::activex
