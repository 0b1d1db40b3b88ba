#pragma once
// What the test launcher bar is told on its command line.
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace jx::launcherbar {

// The window class and title by which the print service finds the bar.
inline const QString kBarClass = QStringLiteral("TVIVOzeZivi");
inline const QString kBarTitle = QStringLiteral("VIVOzeZivi");
// The print service's browser window: its class and caption.
inline const QString kServiceClass = QStringLiteral("TMainForm1");
inline const QString kServiceTitle = QStringLiteral("Nerova企业信息管理");

struct BarSettings {
    std::optional<QRect> rect;  // unset: 0,0,80,600, or the work area's left edge with --gui
    QString program;            // started with x y width height [URL] [extra arguments]
    QString url;
    QStringList programArguments;
    QString className = kBarClass;
    QString title = kBarTitle;
    QString targetClass = kServiceClass;
    QString targetTitle = kServiceTitle;  // empty: any window of the class
    QStringList sends;                    // sent once the bar is up
    qint64 result = 1;                    // the answer to every message
    bool answerPosition = true;           // answers "位置" with the rectangle
    std::chrono::milliseconds hang{0};    // blocks in every handler that long
    std::optional<std::chrono::milliseconds> timeout;
    QString tag = QStringLiteral("bar");
    bool gui = false;
    QStringList arguments;  // positional ones, only printed
    QString help;           // set for --help: print it and end
};

// Throws jx::Exception with the usage text's complaint.
BarSettings parseSettings(const QStringList& arguments);

// "x,y,w,h" as the bar sends it.
QString rectText(const QRect& rect);

} // namespace jx::launcherbar
