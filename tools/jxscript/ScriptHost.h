#pragma once
// What a script file sees of its host besides ActiveXObject: print(...)
// and WScript.Echo(...) write a line, wait(ms) and WScript.Sleep(ms) let
// events arrive for that long, WScript.Quit(code) ends the script,
// WScript.Arguments holds the arguments after the file name.
#include <QJSEngine>
#include <QObject>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace jx::jxscript {

class ScriptHost : public QObject {
    Q_OBJECT
public:
    ScriptHost(QJSEngine& engine, QTextStream& out, const QStringList& arguments);

    // The code WScript.Quit asked for, if it was called.
    std::optional<int> quitCode() const { return quitCode_; }

    Q_INVOKABLE void echo(const QString& line);
    Q_INVOKABLE void sleep(int ms);
    Q_INVOKABLE void quit(int code);

private:
    QJSEngine& engine_;
    QTextStream& out_;
    std::optional<int> quitCode_;
};

} // namespace jx::jxscript
