// jxscript FILE.js [ARGS...]
#include "service/program/HeadlessMessageBoxes.h"
#include "tools/jxscript/HeadlessBoxes.h"
#include "tools/jxscript/ScriptRun.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // The library's objects open windows (preview, designer, boxes).
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        err << "usage: jxscript FILE.js [ARGS...]" << Qt::endl;
        return 2;
    }
    std::optional<jx::jxscript::HeadlessBoxes> boxes;
    if (jx::service::RunsWithoutDisplay()) boxes.emplace(err);
    return jx::jxscript::RunScriptFile(arguments.first(), arguments.mid(1), out, err);
}
