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
//   209 FireKinds() method: fires OnValues with arguments of every plain kind
//   210 FireTexts(texts, ms) method: fires OnMessage for each '|'-separated
//       text as one run (ITextEventSink where the sink offers it, else one
//       by one): before it returns for a negative ms, else from the event
//       loop after ms
//   211 FireTextsFromThread(texts) method: the same from another thread
//   212 TextRuns    property, read only: runs handed over as runs
// and the event dispinterface IJxProbeEvents: 303 OnMessage(Msg), 304 OnValues(a..f).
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
