#include "service/browser/WebEngineEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <unistd.h>

namespace jx::service {

namespace {

void addChromiumFlag(const QByteArray& flag) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag)) return;
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

} // namespace

void PrepareWebEngineEnvironment() {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        addChromiumFlag("--no-sandbox");
    }
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) addChromiumFlag("--disable-gpu");
}

} // namespace jx::service
