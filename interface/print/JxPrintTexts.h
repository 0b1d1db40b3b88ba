#pragma once
// The fixed texts of the print object: commands and boxes, as the print
// service's request handler has them.
#include <QString>

namespace jx::jxinterface {

inline const QString kHeartbeatWord = QStringLiteral("heartbeat");
inline const QString kPreviewCommand = QStringLiteral("preview");
inline const QString kPrintCommand = QStringLiteral("print");
inline const QString kDesignCommand = QStringLiteral("printdesign");

inline const QString kInvalidCommandMessage = QStringLiteral("请求命令无效！");
inline const QString kRequestFailedPrefix = QStringLiteral("打印请求格式无效！");
inline const QString kPreviewFailedPrefix = QStringLiteral("调用打印预览失败！");
inline const QString kPrintFailedPrefix = QStringLiteral("调用打印失败！");
inline const QString kDesignFailedPrefix = QStringLiteral("调用打印设计失败！");
inline const QString kNoticeCaption = QStringLiteral("提示信息");

} // namespace jx::jxinterface
