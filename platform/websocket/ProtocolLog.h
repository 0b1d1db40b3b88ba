#pragma once
// The server's own protocol log: one time-stamped line for each listen,
// connection, handshake, frame, ping, close and error. Lines are buffered and
// reach the file within a fraction of a second, at stop and at flush().
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace jx::websocket {

class ProtocolLog : public QObject {
    Q_OBJECT
public:
    // Applied to every message text before it is written, so that callers
    // can mask what must not reach a file (cookies, tokens).
    using TextFilter = std::function<QString(const QString&)>;

    explicit ProtocolLog(QObject* parent = nullptr);
    ~ProtocolLog() override;

    // Opens (appending, creating the folder) or closes the file; an empty
    // name closes it. Returns false with the reason when it cannot open.
    bool open(const QString& fileName, QString* error = nullptr);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.fileName(); }

    void setTextFilter(TextFilter filter) { filter_ = std::move(filter); }

    // `connectionId` may be empty for server-wide lines.
    void write(const QString& connectionId, const QString& line);
    // A message text, passed through the filter first.
    void writeText(const QString& connectionId, const QString& direction, const QString& text);
    void flush();

private:
    void appendTimeStamp(QByteArray& out);
    // "<time> [<connection>] <direction>: <text>"; the parts in brackets only when given.
    void writeLine(QStringView connectionId, QStringView direction, QStringView text);

    QFile file_;
    qint64 stampSecond_ = -1;
    QByteArray stampPrefix_;
    QByteArray line_;
    TextFilter filter_;
    QTimer flushTimer_;
};

} // namespace jx::websocket
