// typelibc DESCRIPTION OUT.tlb OUT.cpp
#include "platform/com/typelibc/TypeLibCompiler.h"
#include "platform/core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: typelibc DESCRIPTION OUT.tlb OUT.cpp\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "typelibc: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        const QByteArray compact = jx::com::typelibc::compile(file.readAll());
        const QByteArray source = jx::com::typelibc::sectionSource(compact, QFileInfo(input).fileName());
        if (!writeFile(QString::fromLocal8Bit(argv[2]), compact) || !writeFile(QString::fromLocal8Bit(argv[3]), source)) {
            std::fprintf(stderr, "typelibc: cannot write the output\n");
            return 1;
        }
    } catch (const jx::Exception& e) {
        std::fprintf(stderr, "typelibc: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
