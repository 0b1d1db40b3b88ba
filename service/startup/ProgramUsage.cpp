#include "service/startup/ProgramUsage.h"

#include <cstring>

namespace jx::service {

bool AsksForUsage(int argc, const char* const* argv) {
    return argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

QString ProgramUsage(const QString& programName) {
    return QStringLiteral(
               "usage: %1\n"
               "       %1 X Y WIDTH HEIGHT [URL]   (started by the launcher bar)\n"
               "\n"
               "The print service of the Nerova web application. One instance runs per\n"
               "session. With a web application address in nerova.ini it opens the browser\n"
               "shell window on it; without one it runs as the tray service window. Pages\n"
               "send print, preview and design requests over WebSocket to 127.0.0.1 on the\n"
               "configured port; http://127.0.0.1:PORT/jxwebsocket.html is a test page.\n"
               "\n"
               "Files:\n"
               "  <program folder>/nerova.ini   [服务器] 地址=URL of the web application\n"
               "                                [系统设置] WEBSOCKET端口=port (default 8881)\n"
               "                                [系统设置] 允许调整窗体大小=是 for a framed window\n"
               "  ./jxlog/JxPriny.log      the service log (one file a day) in the start folder\n"
               "  ./jxlog/websocket.log    the print server's protocol log\n"
               "  registry hives: /var/lib/jxprint/registry (HKLM, HKCR) and\n"
               "                  $XDG_CONFIG_HOME/jxprint/registry (HKCU)\n"
               "  instance lock:  $XDG_RUNTIME_DIR/nerovaqianzhichengxu.lock\n"
               "\n"
               "Environment:\n"
               "  JX_REGISTRY_DIR       one folder for all registry hives\n"
               "  XDG_CONFIG_HOME       the user's hive folder (default ~/.config)\n"
               "  XDG_RUNTIME_DIR       the session's folder of the instance lock\n"
               "  JX_FLASH_POLICY_PORT  port of the Flash policy listener (default 843,\n"
               "                        0 picks a free one)\n"
               "  QT_QPA_PLATFORM=offscreen  runs without a display; message boxes then\n"
               "                        answer themselves and are printed to standard error\n")
        .arg(programName);
}

} // namespace jx::service
