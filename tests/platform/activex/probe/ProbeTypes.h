#pragma once
// The probe test server's classes: what scripts of the tests create.
//
// JxTest.Probe (JxProbe) and JxTest.Unsafe (JxUnsafe, not marked safe for
// scripting), both with the dual interface IJxProbe:
//   201 Text        property (BSTR)
//   202 Add(a, b)   method, int result
//   203 Fire(msg)   method: fires OnMessage(msg) before it returns
//   204 FireLater(msg, ms)  method: fires OnMessage(msg) from the event loop
//   205 Fail(msg)   method: fails with msg as its error description
//   206 Calls       property, read only: calls made on this object
//   207 FireFromThread(msg) method: fires OnMessage(msg) from another thread
//   208 Pause(ms)   method: runs a nested event loop for ms, answers ms
// and the event dispinterface IJxProbeEvents: 303 OnMessage(Msg).
#include "platform/com/Guid.h"

namespace jx::test::probe {

constexpr com::GUID kLibId{0x6B1F0C3A, 0x52D4, 0x4E61, {0x9A, 0x10, 0x3C, 0x55, 0x0E, 0x71, 0x8D, 0x01}};
constexpr com::IID IID_IJxProbe{0x6B1F0C3A, 0x52D4, 0x4E61, {0x9A, 0x10, 0x3C, 0x55, 0x0E, 0x71, 0x8D, 0x02}};
constexpr com::IID DIID_IJxProbeEvents{0x6B1F0C3A, 0x52D4, 0x4E61, {0x9A, 0x10, 0x3C, 0x55, 0x0E, 0x71, 0x8D, 0x03}};
constexpr com::CLSID CLSID_JxProbe{0x6B1F0C3A, 0x52D4, 0x4E61, {0x9A, 0x10, 0x3C, 0x55, 0x0E, 0x71, 0x8D, 0x04}};
constexpr com::CLSID CLSID_JxUnsafe{0x6B1F0C3A, 0x52D4, 0x4E61, {0x9A, 0x10, 0x3C, 0x55, 0x0E, 0x71, 0x8D, 0x05}};

inline constexpr char16_t kProbeProgId[] = u"JxTest.Probe";
inline constexpr char16_t kUnsafeProgId[] = u"JxTest.Unsafe";

} // namespace jx::test::probe
