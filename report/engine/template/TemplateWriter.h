#pragma once
// Writes a report as a template: UTF-8 XML, one element per object named by
// its class, the stored properties that differ from a new object's as
// attributes (in declaration order), child objects as child elements, the
// report's variables in a "Variables" element. The same report always
// gives the same bytes.
class QIODevice;
class TfrxReport;

namespace jx::engine {

// Throws jx::Exception when a text cannot be written as XML or the stream
// refuses the bytes.
void WriteTemplate(const TfrxReport& report, QIODevice& stream);

} // namespace jx::engine
