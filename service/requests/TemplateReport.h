#pragma once
// The window's template report `frxReport1`: never printed itself, it holds
// the preview options and script language that preview and design requests
// copy into their report documents.
class TfrxReport;

namespace jx::service {

// A modal, maximised preview without editing, at zoom 1.0, with the buttons
// print, zoom, find, outline, page set-up, tools and navigator; scripts in
// PascalScript; the default printer.
void ConfigureTemplateReport(TfrxReport& report);

} // namespace jx::service
