#pragma once
// The fixed texts of the print request protocol: replies, log lines, boxes.
#include <QString>

namespace jx::service {

// Replies.
inline const QString kHeartbeatReply = QStringLiteral("收到心跳");
inline const QString kReceivedReply = QStringLiteral("收到");
inline const QString kProbeReply = QStringLiteral("你成功了");
inline const QString kFailedReply = QStringLiteral("你错了");

// Frames with a meaning of their own.
inline const QString kHeartbeatWord = QStringLiteral("heartbeat");
inline const QString kProbeWord = QStringLiteral("abcdefg");

// Commands.
inline const QString kPreviewCommand = QStringLiteral("preview");
inline const QString kPrintCommand = QStringLiteral("print");
inline const QString kDesignCommand = QStringLiteral("printdesign");

// Log lines.
inline const QString kHeartbeatLogLine = QStringLiteral("heartbeat");
inline const QString kHeartbeatAnsweredLine = QStringLiteral("心跳");
inline const QString kRequestLinePrefix = QStringLiteral("收到请求rptid:");
inline const QString kRequestLineCommand = QStringLiteral("；command:");
inline const QString kCountedRequestPrefix = QStringLiteral("收到请求");
inline const QString kConnectLine = QStringLiteral("connect");
inline const QString kExceptionLinePrefix = QStringLiteral("websocket exception：");
inline const QString kStartupLine = QStringLiteral("websocket startup.");
inline const QString kShutdownLine = QStringLiteral("websocket shutdown.");

// Failures.
inline const QString kInvalidCommandMessage = QStringLiteral("请求命令无效！");
inline const QString kRequestFailedPrefix = QStringLiteral("打印请求格式无效！");
inline const QString kPreviewFailedPrefix = QStringLiteral("调用打印预览失败！");
inline const QString kPrintFailedPrefix = QStringLiteral("调用打印失败！");
inline const QString kDesignFailedPrefix = QStringLiteral("调用打印设计失败！");
inline const QString kNoticeCaption = QStringLiteral("提示信息");

// Tray balloons.
inline const QString kStartedBalloon = QStringLiteral("前置服务启动完成");
inline const QString kStoppedBalloon = QStringLiteral("前置服务已停止");

} // namespace jx::service
