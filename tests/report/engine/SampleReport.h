#pragma once
// A report holding every object class and every kind of stored property,
// with values that differ from the defaults, for template round trips.
class TfrxReport;

namespace jx::test {

void buildSampleReport(TfrxReport& report);

// Texts that templates must keep as they are.
extern const char* const kAwkwardText;

} // namespace jx::test
