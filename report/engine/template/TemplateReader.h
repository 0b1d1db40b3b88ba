#pragma once
// Reads a template (see TemplateWriter) into a report that has been
// cleared: objects are made by class name through the class registry and
// their attributes are applied through their stored properties, in the
// order they stand. Failures throw jx::Exception with the line of the
// template; the report is then left half-loaded for the caller to reset.
class QIODevice;
class TfrxReport;

namespace jx::engine {

void ReadTemplate(TfrxReport& report, QIODevice& stream);

} // namespace jx::engine
