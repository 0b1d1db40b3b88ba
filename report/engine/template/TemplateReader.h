#pragma once
// Reads a template of the report engine's XML format into a report that
// has been cleared: objects are made by class name through the class
// registry, attributes set their properties through the file's names,
// units and spellings (FileProperty). What the engine does not use -
// unknown classes with everything inside them, unknown attributes, values
// it cannot take - is kept on the objects (TfrxComponent::Kept) for the
// writer and named once per load in a Warning log line. Only a text that
// is not XML or not such a template is refused: jx::Exception with the
// line and the cause; the report is then left half-loaded for the caller
// to reset.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class TfrxReport;

namespace jx::engine {

struct TemplateSource {
    // Code page of attribute values that are no valid UTF-8.
    QByteArray codePage = "GB18030";
    // The bytes of the parent template an inherited template names; throws
    // jx::Exception when there is none. Unset: inherited templates fail.
    std::function<QByteArray(const QString& name)> parent;
};

struct TemplateNotes {
    QStringList unknownClasses;    // in the order met, each once
    QStringList unknownAttributes; // "Class.Attribute", each once
    int legacyValues = 0;          // values read in the code page
};

TemplateNotes ReadTemplate(TfrxReport& report, QIODevice& stream, const TemplateSource& source = {});
TemplateNotes ReadTemplate(TfrxReport& report, const QByteArray& bytes, const TemplateSource& source = {});

} // namespace jx::engine
