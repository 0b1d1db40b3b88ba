#include "tools/launcherbar/BarSettings.h"

#include "platform/core/Exception.h"

#include <QCommandLineParser>

namespace jx::launcherbar {

namespace {

QRect parseRect(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    int values[4] = {};
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i) values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("--rect wants x,y,width,height, not \"%1\"").arg(text));
    return QRect(values[0], values[1], values[2], values[3]);
}

qint64 parseNumber(const QString& option, const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) throw Exception(QStringLiteral("--%1 wants a number, not \"%2\"").arg(option, text));
    return value;
}

} // namespace

QString rectText(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

BarSettings parseSettings(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A launcher bar for trying the print service: registers the bar's window, starts a program "
        "with the bar's rectangle and a URL, prints every message it receives and sends each line "
        "of its standard input (\":quit\" ends, \":find\" looks for the target, \":rect x,y,w,h\" "
        "moves the bar, \"::\" starts a text that begins with a colon)."));
    parser.addHelpOption();
    const QCommandLineOption rect("rect", "The bar's rectangle.", "x,y,w,h");
    const QCommandLineOption start("start", "Program to start with x y width height [URL].", "program");
    const QCommandLineOption url("url", "URL given to the program.", "url");
    const QCommandLineOption startArg("start-arg", "Further argument for the program, after the URL.", "text");
    const QCommandLineOption className("class", "The bar's window class.", "name", kBarClass);
    const QCommandLineOption title("title", "The bar's window title.", "text", kBarTitle);
    const QCommandLineOption targetClass("target-class", "Class of the window sent to.", "name", kServiceClass);
    const QCommandLineOption targetTitle("target-title", "Title of the window sent to; empty for any.", "text",
                                         kServiceTitle);
    const QCommandLineOption send("send", "Text sent once the bar is up (repeatable).", "text");
    const QCommandLineOption result("result", "Answer to every message.", "number", "1");
    const QCommandLineOption noAnswer("no-answer", "Do not answer \"位置\" with the bar's rectangle.");
    const QCommandLineOption hang("hang-ms", "Block that long in every handler, serving nothing.", "ms", "0");
    const QCommandLineOption timeout("timeout-ms", "Time a receiver may stay silent.", "ms");
    const QCommandLineOption tag("tag", "Prefix of the output lines.", "name", "bar");
    const QCommandLineOption gui("gui", "Show the bar as a window at the left edge of the work area.");
    parser.addOptions({rect, start, url, startArg, className, title, targetClass, targetTitle, send, result,
                       noAnswer, hang, timeout, tag, gui});
    parser.addPositionalArgument("arguments", "Printed as they came (a bar started by a bar).", "[arguments...]");
    if (!parser.parse(arguments)) throw Exception(parser.errorText());
    BarSettings settings;
    if (parser.isSet("help")) {
        settings.help = parser.helpText();
        return settings;
    }
    if (parser.isSet(rect)) settings.rect = parseRect(parser.value(rect));
    settings.program = parser.value(start);
    settings.url = parser.value(url);
    settings.programArguments = parser.values(startArg);
    settings.className = parser.value(className);
    settings.title = parser.value(title);
    settings.targetClass = parser.value(targetClass);
    settings.targetTitle = parser.value(targetTitle);
    settings.sends = parser.values(send);
    settings.result = parseNumber("result", parser.value(result));
    settings.answerPosition = !parser.isSet(noAnswer);
    settings.hang = std::chrono::milliseconds(parseNumber("hang-ms", parser.value(hang)));
    if (parser.isSet(timeout)) settings.timeout = std::chrono::milliseconds(parseNumber("timeout-ms", parser.value(timeout)));
    settings.tag = parser.value(tag);
    settings.gui = parser.isSet(gui);
    settings.arguments = parser.positionalArguments();
    return settings;
}

} // namespace jx::launcherbar
