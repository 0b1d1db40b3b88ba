#pragma once
// Shows QString values as readable UTF-8 in test failure messages.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
