#include "service/program/HeadlessMessageBoxes.h"

#include "platform/log/Logger.h"

#include <QGuiApplication>
#include <cstdio>

namespace jx::service {

bool RunsWithoutDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

desktop::Answer HeadlessMessageBoxes::show(const desktop::MessageBoxRequest& request) {
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray line = (QStringLiteral("box ") + request.caption + QLatin1Char('|') + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    switch (request.buttons) {
    case desktop::Buttons::YesNo:
    case desktop::Buttons::YesNoCancel: return desktop::Answer::No;
    case desktop::Buttons::Ok:
    case desktop::Buttons::OkCancel: break;
    }
    return desktop::Answer::Ok;
}

} // namespace jx::service
