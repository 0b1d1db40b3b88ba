#include "tools/jxscript/ScriptRun.h"

#include "platform/activex/qjs/EngineBridge.h"
#include "tools/jxscript/ScriptHost.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QUrl>

namespace jx::jxscript {

namespace {

// The line of the script file where the error arose: the innermost frame in
// that file (errors of the objects are raised by the bridge's own script).
int scriptLine(const QStringList& trace, const QString& path, const QJSValue& error) {
    const QString url = QUrl::fromLocalFile(path).toString();
    for (const QString& frame : trace) {
        // "function:line:column:file URL"
        const QStringList parts = frame.split(QLatin1Char(':'));
        if (parts.size() >= 4 && parts.mid(3).join(QLatin1Char(':')) == url) return parts.at(1).toInt();
    }
    return error.property(QStringLiteral("lineNumber")).toInt();
}

} // namespace

int RunScriptFile(const QString& file, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "jxscript: cannot read " << file << ": " << source.errorString() << Qt::endl;
        return 1;
    }
    const QString program = QString::fromUtf8(source.readAll());

    QJSEngine engine;
    engine.installExtensions(QJSEngine::ConsoleExtension);
    ScriptHost host(engine, out, arguments);
    // A local file is the user's own: its objects need not be marked safe
    // for untrusted callers.
    activex::EngineBridge bridge(engine, activex::Callers::Trusted);

    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList trace;
    const QJSValue result = engine.evaluate(program, path, 1, &trace);
    if (host.quitCode()) return *host.quitCode();
    if (result.isError() || !trace.isEmpty()) {
        err << QFileInfo(file).fileName() << ':' << scriptLine(trace, path, result) << ": " << result.toString()
            << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace jx::jxscript
