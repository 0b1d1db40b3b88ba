#pragma once
// Failures travel as exceptions that carry a message text; request boundaries
// catch them and show or log the message.
#include <QString>
#include <stdexcept>

namespace jx {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// Message text of any exception caught at a boundary.
inline QString messageOf(const std::exception& e) {
    if (auto* jx = dynamic_cast<const Exception*>(&e)) return jx->message();
    return QString::fromUtf8(e.what());
}

} // namespace jx
