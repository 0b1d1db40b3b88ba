#pragma once
// One WM_COPYDATA text as its receiver sees it.
#include <QString>
#include <QtGlobal>

namespace jx::copydata {

struct CopyDataMessage {
    quint64 dwData = 0;
    // As the sender states it. Our senders count UTF-16 characters of the
    // text plus one for its NUL, not bytes ("最大化" goes with 4). The text
    // always arrives whole, whatever the number says.
    quint32 cbData = 0;
    QString text;  // up to its first NUL
};

// The size our senders state for a text: its UTF-16 characters plus one.
inline quint32 cbDataOf(const QString& text) { return static_cast<quint32>(text.size()) + 1; }

} // namespace jx::copydata
