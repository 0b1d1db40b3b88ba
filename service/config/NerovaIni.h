#pragma once
// nerova.ini beside the executable: the service's sections "服务器" and
// "系统设置". Every read and write goes to the file at once; nothing is kept
// between calls, so the windows and the program entry always agree.
// Section "设置" of the same file belongs to the scan dialog of libjxinterface.
#include "platform/ini/IniFile.h"

#include <QString>

namespace jx::service {

inline const QString kServerSection = QStringLiteral("服务器");
inline const QString kAddressKey = QStringLiteral("地址");
inline const QString kSystemSection = QStringLiteral("系统设置");
inline const QString kWebSocketPortKey = QStringLiteral("WEBSOCKET端口");
inline const QString kAllowResizeKey = QStringLiteral("允许调整窗体大小");
// Key of the tray window's hidden DES check; kept out of the code so that it
// can be changed without a new build.
inline const QString kDesCheckKeyKey = QStringLiteral("DES校验密钥");

inline const QString kDefaultWebSocketPort = QStringLiteral("8881");
inline const QString kDefaultAllowResize = QStringLiteral("否");
inline const QString kAllowResizeYes = QStringLiteral("是");
inline const QString kDefaultDesCheckKey = QStringLiteral("jxprint1");

class NerovaIni {
public:
    // The file "nerova.ini" in `programFolder`.
    explicit NerovaIni(const QString& programFolder);

    const QString& path() const { return ini_.path(); }

    // As stored: the readers trim the address themselves before testing it.
    QString serverAddress() const;
    QString webSocketPort() const;
    QString allowResize() const;
    QString desCheckKey() const;

    // Throw jx::Exception when the file cannot be written.
    void setServerAddress(const QString& address);
    void setWebSocketPort(const QString& port);

private:
    IniFile ini_;
};

} // namespace jx::service
