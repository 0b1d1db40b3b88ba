#include "tests/tools/jxscript/ScriptProcess.h"

#include <QFile>
#include <QProcess>

namespace jx::test {

ScriptRun ScriptProcess::run(const QString& script, const QStringList& arguments, int timeoutMs) {
    const QString file = dir_.filePath(QStringLiteral("script.js"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(script.toUtf8());
    f.close();
    return start(QStringList{file} + arguments, timeoutMs, dir_.path());
}

ScriptRun ScriptProcess::start(const QStringList& arguments, int timeoutMs, const QString& folder) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(JX_JXSCRIPT), arguments);
    ScriptRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace jx::test
