#pragma once
// The command line of the browser shell window: with four or more arguments
// a launcher bar has started the program and passed its own rectangle and a
// URL to open.
#include "service/browser/TRect.h"

#include <QString>
#include <QStringList>

namespace jx::service {

struct LauncherArguments {
    bool launcherBar = false;  // four or more arguments
    bool placed = false;       // the four numbers were read: place the window beside the bar
    TRect bar;                 // x, y, width, height of the bar
    QString url;               // the fifth argument, empty when absent
};

// Fewer than four arguments: normal mode. Otherwise the first four are the
// bar's x, y, width and height and the fifth the URL; when one of the four
// is not an integer the bar counts as (0, 0, 300, 500), nothing is placed
// and no URL is taken.
LauncherArguments ParseLauncherArguments(const QStringList& arguments);

// Where the window goes beside the bar (its width is kept): left at the bar's
// x plus its width, top at the bar's y, as high as the bar.
inline int besideBarLeft(const TRect& bar) { return bar.Left + bar.Right; }

} // namespace jx::service
