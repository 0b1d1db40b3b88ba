#include "ProcessMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace jx::bench {

namespace {

qint64 residentKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Every process whose chain of parents leads to `pid`.
QList<qint64> descendants(qint64 pid) {
    QList<qint64> found;
    QList<qint64> parents{pid};
    while (!parents.isEmpty()) {
        const qint64 parent = parents.takeFirst();
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 child = entry.toLongLong(&number);
            if (!number) continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = stat.readAll();
            // pid (comm) state ppid ...
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.value(1).toLongLong() == parent) {
                found << child;
                parents << child;
            }
        }
    }
    return found;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForListening(quint16 port, QProcess& process, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(500)) return true;
        QThread::msleep(200);
    }
    return false;
}

void measure(const QString& program, const char* label, const QByteArray& address) {
    QTemporaryDir dir;
    for (const char* folder : {"program", "registry", "run", "work", "home"}) QDir(dir.path()).mkpath(folder);
    const QString copy = dir.filePath(QStringLiteral("program/JxPrint"));
    QFile::copy(program, copy);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
    const quint16 port = freePort();
    QFile ini(dir.filePath(QStringLiteral("program/nerova.ini")));
    ini.open(QIODevice::WriteOnly);
    if (!address.isEmpty()) ini.write("[服务器]\n地址=" + address + "\n");
    ini.write("[系统设置]\nWEBSOCKET端口=" + QByteArray::number(port) + "\n");
    ini.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("JX_REGISTRY_DIR"), dir.filePath(QStringLiteral("registry")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("JX_FLASH_POLICY_PORT"), QStringLiteral("0"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(copy, {});
    if (!process.waitForStarted(30000) || !waitForListening(port, process, 60000)) {
        std::printf("idle memory, %s: not available (the program did not start listening)\n", label);
        return;
    }
    QThread::sleep(3);
    const qint64 own = residentKilobytes(process.processId());
    qint64 all = own;
    const QList<qint64> children = descendants(process.processId());
    for (qint64 child : children) all += residentKilobytes(child);
    std::printf("idle memory, %s: %.1f MB resident (goal < 150 MB); with its %lld helper processes %.1f MB\n", label,
                own / 1024.0, static_cast<long long>(children.size()), all / 1024.0);
    process.kill();
    process.waitForFinished(10000);
}

} // namespace

void reportIdleMemory(const QString& program) {
    measure(program, "tray service window", QByteArray());
    QTcpServer web;  // a web application that never answers
    web.listen(QHostAddress::LocalHost, 0);
    measure(program, "browser shell window", "http://127.0.0.1:" + QByteArray::number(web.serverPort()) + "/");
}

} // namespace jx::bench
