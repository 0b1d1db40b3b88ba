#pragma once
// jxscript run on a script text written to a file of the test's own.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace jx::test {

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class ScriptProcess {
public:
    // Runs `script` (UTF-8) with the arguments, in a folder of its own (where
    // the library writes its logs); waits up to `timeoutMs`.
    ScriptRun run(const QString& script, const QStringList& arguments = {}, int timeoutMs = 60000);
    // Runs jxscript with exactly these arguments.
    static ScriptRun start(const QStringList& arguments, int timeoutMs = 60000, const QString& folder = {});

private:
    QTemporaryDir dir_;
};

} // namespace jx::test
