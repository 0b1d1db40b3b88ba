#pragma once
// The browser shell window's own texts and the names by which the launcher
// bar and the window find each other.
#include <QString>

namespace jx::service {

inline const QString kShellDesignedCaption = QStringLiteral("Nerova企业信息管理 V11.0");
inline const QString kShellCaption = QStringLiteral("Nerova企业信息管理");
inline const QString kShellWindowClass = QStringLiteral("TMainForm1");
inline const QString kExitButtonCaption = QStringLiteral("退出");

// The page opened when nerova.ini names no address at all (the key missing;
// a blank value is a configuration fault and is reported instead). The
// reference web server's own place, so that a fresh workstation shows the
// application served beside it.
inline const QString kDefaultServerAddress = QStringLiteral("http://127.0.0.1:8080/jx/");

inline const QString kNoticeCaptionText = QStringLiteral("提示信息");
inline const QString kNoAddressText = QStringLiteral("请先在nerova.ini中配置访问地址！");
inline const QString kCloseQuestionText =
    QStringLiteral("你查看的网页正在试图关闭窗口。\r\n\r\n是否关闭此窗口？");
inline const QString kEmulationFailedPrefix = QStringLiteral("修改IE兼容失败！");

// The launcher bar's window.
inline const QString kLauncherBarClass = QStringLiteral("TVIVOzeZivi");
inline const QString kLauncherBarTitle = QStringLiteral("VIVOzeZivi");

// Commands of the bar, and the window's question for the bar's rectangle.
inline const QString kBarMaximize = QStringLiteral("最大化");
inline const QString kBarRestore = QStringLiteral("还原");
inline const QString kBarToFront = QStringLiteral("最前");
inline const QString kBarPosition = QStringLiteral("位置");
inline const QString kBarClose = QStringLiteral("关闭");

} // namespace jx::service
