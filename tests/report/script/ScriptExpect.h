#pragma once
// Checks shared by the script tests' tables: a value a script or expression
// gives, and the failure it ends in.
#include "report/engine/script/ScriptError.h"
#include "report/engine/script/Value.h"

#include <gtest/gtest.h>
#include <ostream>

namespace jx::script {
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.describe().toStdString(); }
} // namespace jx::script

namespace jx::test {

// The value `produce` gives equals `expected`; a failure is a test failure.
template <typename Produce>
void ExpectValue(Produce&& produce, const script::Value& expected) {
    try {
        EXPECT_EQ(produce(), expected);
    } catch (const Exception& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

// The failure `run` ends in (a test failure when it ends in none).
template <typename Run>
script::ScriptError FailureOf(Run&& run) {
    try {
        run();
    } catch (const script::ScriptError& e) {
        return e;
    }
    ADD_FAILURE() << "no failure";
    return script::ScriptError::at(script::Source{}, 0, QString());
}

} // namespace jx::test
