#pragma once
// Writes a report as a template of the report engine's XML format, as the
// Windows engine reads it: one element per object named by its class, the
// properties under the file's names, units and spellings (FileProperty),
// only those that differ from a new object's, "Name" first; child objects
// as child elements; the report's variables in "Variables". What the
// template held that the engine does not use (TfrxComponent::Kept) goes
// back where it stood, and an attribute whose property still has the value
// it was loaded with keeps the file's own spelling - a template loaded and
// saved unchanged keeps every object, attribute and value. A report read
// from an inherited template is written as one again. The same report
// always gives the same bytes.
class QIODevice;
class TfrxReport;

namespace jx::engine {

// Throws jx::Exception when a text cannot be written as XML or the stream
// refuses the bytes.
void WriteTemplate(const TfrxReport& report, QIODevice& stream);

} // namespace jx::engine
