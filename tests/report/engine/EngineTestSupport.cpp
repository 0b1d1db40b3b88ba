#include "tests/report/engine/EngineTestSupport.h"

#include "report/engine/template/StoredProperty.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace jx::test {

QByteArray saved(const TfrxReport& report) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report.SaveToStream(buffer);
    return buffer.data();
}

void loadBytes(TfrxReport& report, const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    report.LoadFromStream(buffer);
}

QString treeOf(const TfrxComponent& parent) {
    QStringList parts;
    for (const TfrxComponent* c : parent.Objects()) {
        QString part = QLatin1String(c->metaObject()->className()) + QLatin1Char(':') + c->Name();
        const QString inner = treeOf(*c);
        if (!inner.isEmpty()) part += QLatin1Char('(') + inner + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QStringList propertyDump(const TfrxReport& report) {
    QStringList lines;
    for (const auto& p : engine::storedProperties(TfrxReport::staticMetaObject))
        lines << QStringLiteral("report.%1=%2").arg(p.name, p.text(report));
    for (const TfrxComponent* c : report.AllObjects())
        for (const auto& p : engine::storedProperties(*c->metaObject()))
            lines << QStringLiteral("%1.%2=%3").arg(c->Name(), p.name, p.text(*c));
    for (const TfrxVariable& v : report.Variables().Items()) lines << QStringLiteral("var %1=%2").arg(v.Name, v.Value);
    return lines;
}

QByteArray pictureBytes(const char* format, int width, int height) {
    // Qt reads GIF but does not write it: a 1x1 GIF89a with one white pixel.
    if (qstrcmp(format, "GIF") == 0)
        return QByteArray::fromHex("474946383961010001008000"
                                   "00ffffff00000021f90401000000"
                                   "002c00000000010001000002024401003b");
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(1, 1, width / 2, height / 2, Qt::red);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

} // namespace jx::test
