#include "platform/log/LogText.h"

namespace jx::log {

QString CapLogText(const QString& text, qsizetype maxChars) {
    if (text.size() <= maxChars) return text;
    qsizetype keep = maxChars;
    if (keep > 0 && text[keep - 1].isHighSurrogate()) --keep;
    const qsizetype restBytes = QStringView(text).mid(keep).toUtf8().size();
    return text.left(keep) + QStringLiteral("…（其余 %1 字节未记录）").arg(restBytes);
}

} // namespace jx::log
