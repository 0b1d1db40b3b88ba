#pragma once
// The test COM libraries and the file where they record their calls.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace jx::test {

inline const QString kSucceedingComLibrary = QStringLiteral(JX_TEST_COM_SUCCEEDING);
inline const QString kFailingComLibrary = QStringLiteral(JX_TEST_COM_FAILING);
inline const QString kEntrylessComLibrary = QStringLiteral(JX_TEST_COM_ENTRYLESS);

// Lines "<kind> <library file>" in call order.
inline QStringList RegistrationCalls(const QString& logFile) {
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether a library file is mapped into this process.
inline bool IsLoaded(const QString& libraryFile) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains(QFile::encodeName(libraryFile));
}

} // namespace jx::test
