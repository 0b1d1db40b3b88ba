#pragma once
// The start page of the web application as the reference web server shows
// it: the sample templates, each with print, preview and design buttons that
// send a print request to JxPrint through the print server's own script
// client (/jxwebsocket.js), and the replies as they come.
#include <cstdint>
#include <string>
#include <vector>

namespace jx::tools {

struct SampleTemplate {
    std::string rptid;    // the template's id on this server
    std::string rptname;  // shown, and carried in the request
    std::string data;     // data-set XML sent in the request's "format"; may be empty
};

struct SamplePage {
    uint16_t printPort = 8881;  // JxPrint's WebSocket port on 127.0.0.1
    std::vector<SampleTemplate> samples;
};

// The page's HTML. `contextPath` is the web application's ("/jx"); the page
// takes the server's own address from the browser.
std::string RenderSamplePage(const SamplePage& page, const std::string& contextPath);

} // namespace jx::tools
