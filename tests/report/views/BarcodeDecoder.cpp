#include "tests/report/views/BarcodeDecoder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>

namespace jx::test {

namespace {

QString program(Reader reader) { return reader == Reader::Zbar ? QStringLiteral("zbarimg") : QStringLiteral("dmtxread"); }

} // namespace

bool HasReader(Reader reader) { return !QStandardPaths::findExecutable(program(reader)).isEmpty(); }

QStringList DecodeBarcodes(const QImage& picture, Reader reader) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    if (!picture.save(file)) throw std::runtime_error("cannot save the picture");
    QProcess process;
    QStringList arguments;
    if (reader == Reader::Zbar)
        arguments << QStringLiteral("--raw") << QStringLiteral("-q") << QStringLiteral("-Supca.enable=1");
    else
        arguments << QStringLiteral("-n") << QStringLiteral("-m") << QStringLiteral("60000");
    process.start(program(reader), arguments << file);
    if (!process.waitForFinished(120000)) throw std::runtime_error("the bar code reader did not finish");
    QStringList texts;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (!line.isEmpty()) texts << line;
    }
    return texts;
}

} // namespace jx::test
