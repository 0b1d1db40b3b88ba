#pragma once
// A print request put together from files: the request's own members (JSON),
// the template (the engine's template XML, packed into "entity" as the web
// server stores templates) and the data (data-set XML, into "format").
// "${web}" in any string member of the request becomes the web server's
// address, so one request file serves whatever port the server runs on.
#include <QString>

namespace jx::tools {

struct PrintRequestFiles {
    QString request;       // JSON object with rptid, command and the other members
    QString templateXml;   // optional: replaces "entity"
    QString dataXml;       // optional: replaces "format"
    QString webAddress;    // for "${web}", e.g. http://127.0.0.1:8080
    QString command;       // optional: replaces "command" (print, preview, printdesign...)
};

// The request text; throws jx::Exception naming the file that cannot be read
// or is not a JSON object.
QString BuildPrintRequest(const PrintRequestFiles& files);

} // namespace jx::tools
