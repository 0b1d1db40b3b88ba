#include "tools/webserver/SamplePage.h"

#include <nlohmann/json.hpp>

namespace jx::tools {

namespace {

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// JSON inside a script element: "</" would end the element.
std::string scriptJson(const nlohmann::json& value) {
    std::string text = value.dump();
    for (std::size_t at = text.find("</"); at != std::string::npos; at = text.find("</", at + 3)) text.insert(at + 1, "\\");
    return text;
}

const char* const kHead = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Nerova企业信息管理 - 报表示例</title>
<style>
body { font-family: "微软雅黑", sans-serif; font-size: 14px; margin: 24px; color: #1f2d3d; }
h1 { font-size: 20px; margin: 0 0 12px; }
table { border-collapse: collapse; min-width: 560px; }
th, td { border: 1px solid #c5c5c5; padding: 6px 12px; text-align: left; }
th { background: #e8f3ff; }
button { margin-right: 6px; padding: 3px 14px; }
#state { font-weight: bold; }
#replies { background: #f6f8fa; border: 1px solid #c5c5c5; padding: 8px; min-height: 80px; white-space: pre-wrap; }
</style>
)HTML";

const char* const kBody = R"HTML(<script>
(function () {
    var state = document.getElementById("state"), replies = document.getElementById("replies");
    var web = location.protocol + "//" + location.host;
    function show(line) { replies.appendChild(document.createTextNode(line + "\n")); }
    function setState(text) { state.textContent = text; }
    function request(sample, command) {
        return JSON.stringify({
            rptid: sample.rptid, command: command, rptname: sample.rptname, entity: "", format: sample.data,
            servicepath: web + context + "/formservice?from=print", imagepath: web + context + "/pictures/",
            serviceParameters: { host: web, contextpath: context, parameters: [], headers: [] }
        });
    }
    var socket = null;
    if (typeof JxWebSocket === "undefined") {
        setState("未连接：本机的打印服务 JxPrint 没有运行（端口 " + printPort + "）");
    } else {
        socket = new JxWebSocket("ws://127.0.0.1:" + printPort + "/");
        socket.onopen = function () { setState("已连接 (" + socket.transport + ")"); };
        socket.onclose = function () { setState("已断开"); };
        socket.onmessage = function (event) { show("< " + event.data); };
    }
    var buttons = document.querySelectorAll("button[data-command]");
    for (var i = 0; i < buttons.length; ++i) {
        buttons[i].onclick = function () {
            var sample = samples[this.getAttribute("data-sample")], command = this.getAttribute("data-command");
            if (!socket || socket.readyState !== JxWebSocket.OPEN) { show("! 未连接打印服务"); return; }
            show("> " + command + " " + sample.rptid);
            socket.send(request(sample, command));
        };
    }
})();
</script>
</body>
</html>
)HTML";

} // namespace

std::string RenderSamplePage(const SamplePage& page, const std::string& contextPath) {
    const std::string port = std::to_string(page.printPort);
    std::string html = kHead;
    html += "<script src=\"http://127.0.0.1:" + port + "/jxwebsocket.js\"></script>\n</head>\n<body>\n";
    html += "<h1>报表示例</h1>\n<p>本地打印服务：<span id=\"state\">连接中…</span></p>\n";
    html += "<table>\n<tr><th>模板</th><th>名称</th><th>操作</th></tr>\n";
    nlohmann::json samples = nlohmann::json::array();
    for (std::size_t i = 0; i < page.samples.size(); ++i) {
        const SampleTemplate& sample = page.samples[i];
        samples.push_back({{"rptid", sample.rptid}, {"rptname", sample.rptname}, {"data", sample.data}});
        const std::string index = std::to_string(i);
        const std::string rptid = escapeHtml(sample.rptid);
        html += "<tr><td>" + rptid + "</td><td>" + escapeHtml(sample.rptname) + "</td><td>";
        for (const auto& [command, caption] : {std::pair{"print", "打印"}, std::pair{"preview", "预览"},
                                               std::pair{"printdesign", "设计"}}) {
            html += std::string("<button data-sample=\"") + index + "\" data-rptid=\"" + rptid + "\" data-command=\"" +
                    command + "\">" + caption + "</button>";
        }
        html += "</td></tr>\n";
    }
    html += "</table>\n<p>回复：</p>\n<pre id=\"replies\"></pre>\n";
    html += "<script>\nvar samples = " + scriptJson(samples) + ";\nvar printPort = " + port +
            ";\nvar context = " + scriptJson(contextPath) + ";\n</script>\n";
    html += kBody;
    return html;
}

} // namespace jx::tools
