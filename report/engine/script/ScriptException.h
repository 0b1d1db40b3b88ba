#pragma once
// The failure an except handler names (on E: Exception do ...): its
// message and class for the handler's statement. It lives while the handler
// runs; a script that keeps it afterwards holds nil.
#include <QObject>
#include <QString>

namespace jx::script {

class ScriptException : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Message READ Message)
    Q_PROPERTY(QString ClassName READ ClassName)
public:
    explicit ScriptException(QString message) : FMessage(std::move(message)) { setObjectName(QStringLiteral("Exception")); }
    QString Message() const { return FMessage; }
    QString ClassName() const { return QStringLiteral("Exception"); }

private:
    QString FMessage;
};

} // namespace jx::script
