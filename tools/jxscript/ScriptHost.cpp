#include "tools/jxscript/ScriptHost.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace jx::jxscript {

ScriptHost::ScriptHost(QJSEngine& engine, QTextStream& out, const QStringList& arguments)
    : engine_(engine), out_(out) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue define = engine_.evaluate(QStringLiteral(R"((function (global, host, args) {
    'use strict';
    const print = function () { host.echo(Array.prototype.map.call(arguments, String).join(' ')); };
    const wait = function (ms) { host.sleep(Number(ms) || 0); };
    global.print = print;
    global.wait = wait;
    global.WScript = Object.freeze({
        Echo: print,
        Sleep: wait,
        Quit: function (code) { host.quit(Number(code) || 0); },
        Arguments: Object.freeze(args),
    });
}))"), QStringLiteral("jxscript-host.js"));
    define.call({engine_.globalObject(), engine_.newQObject(this), engine_.toScriptValue(arguments)});
}

void ScriptHost::echo(const QString& line) {
    out_ << line << Qt::endl;
}

void ScriptHost::sleep(int ms) {
    // Events of the script's objects are handled meanwhile.
    QEventLoop loop;
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

void ScriptHost::quit(int code) {
    quitCode_ = code;
    engine_.setInterrupted(true);
}

} // namespace jx::jxscript
