#pragma once
// Where windows of this logon session are found: one socket per registered
// window in "jxwindows" under the runtime folder, private to the user. A
// socket's name is made of hashes of the user, the class (without regard to
// case, as window classes are) and the title, so that a search by class, or
// by class and title, is a prefix of the name; then the process and a random
// part, so windows of the same class and title may exist side by side.
#include <QString>
#include <QStringList>

namespace jx::copydata::folder {

// "<runtime>/jxwindows", made when missing. Throws jx::Exception when it is
// not a folder of this user that nobody else may enter.
QString open(const QString& runtimeFolder);

// Prefix of the sockets of a class (empty title) or of a class and title.
QString prefix(const QString& className, const QString& title);
// A fresh socket name for a window of this process.
QString newEntry(const QString& className, const QString& title);
// The process in a socket name; 0 when it holds none.
qint64 processOf(const QString& entry);

// Socket names under the prefix, the most recently registered first.
QStringList entries(const QString& folder, const QString& prefix);

// Longest socket path the system takes.
int maxSocketPath();

} // namespace jx::copydata::folder
