#pragma once
// SANE with only its "test" backend: a private configuration folder whose
// dll.conf names that backend alone, and for each test a temporary folder of
// the user's own for the files scans leave.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace jx::testing {

class SaneTestBackend {
public:
    SaneTestBackend() : oldTemp_(qgetenv("TMPDIR")) {
        configFolder();
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
    }
    ~SaneTestBackend() {
        restore("TMPDIR", oldTemp_);
    }
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

    // The user's temporary folder while the test runs.
    QString tempFolder() const { return temp_.path(); }

private:
    // SANE reads SANE_CONFIG_DIR once per process: one folder serves every test.
    static const QTemporaryDir& configFolder() {
        static const QTemporaryDir config = [] {
            QTemporaryDir dir;
            QFile dll(dir.filePath("dll.conf"));
            EXPECT_TRUE(dll.open(QIODevice::WriteOnly));
            dll.write("test\n");
            dll.close();
            EXPECT_TRUE(QFile::copy(QStringLiteral("/etc/sane.d/test.conf"), dir.filePath("test.conf")));
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
            return dir;
        }();
        return config;
    }

    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }

    QByteArray oldTemp_;
    QTemporaryDir temp_;  // made before TMPDIR points into it
};

// Processes events until done() holds; false when the limit passed first.
inline bool WaitFor(const std::function<bool()>& done, int limitMs = 30000) {
    for (QDeadlineTimer deadline(limitMs); !done();) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace jx::testing
