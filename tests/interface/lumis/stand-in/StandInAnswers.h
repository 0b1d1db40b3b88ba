#pragma once
// The stand-in for the outside component n_yhydjk: an in-process server of
// the component's class and interface, for tests only. How it answers a
// method m with as_send, by the text's prefix:
//   "int:N"      as_return is the integer N (VT_I4)
//   "real:X"     the double X (VT_R8)
//   "bool:1|0"   a Boolean
//   "empty"      as_return stays empty
//   "null"       a null value
//   "fail:TEXT"  fails with kStandInFailure and TEXT as its error description
//   "fail"       fails with E_FAIL and no description
//   anything else (a null text too): the text "m|as_send"
// f_test answers the number of calls made on this object, itself not counted.
#include "platform/com/Types.h"

namespace jx::test::standin {

constexpr com::HRESULT kStandInFailure = static_cast<com::HRESULT>(0x8004E001);

} // namespace jx::test::standin
