#include "tools/templatecheck/XmlCompare.h"

#include "report/engine/template/LegacyText.h"

#include <QXmlStreamReader>

namespace jx::templatecheck {

namespace {

// The next start or end element; false at the end.
bool nextTag(QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() || xml.isEndElement()) return true;
    }
    return false;
}

QString describe(const QXmlStreamReader& xml) {
    if (xml.atEnd()) return QStringLiteral("(end)");
    QString s = (xml.isEndElement() ? QStringLiteral("</") : QStringLiteral("<")) + xml.name().toString();
    for (const QXmlStreamAttribute& a : xml.attributes())
        s += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=\"") + a.value().toString().left(60) +
             QLatin1Char('"');
    return s + QLatin1Char('>');
}

bool same(const QXmlStreamReader& a, const QXmlStreamReader& b) {
    if (a.tokenType() != b.tokenType() || a.name() != b.name()) return false;
    const QXmlStreamAttributes x = a.attributes(), y = b.attributes();
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x[i].qualifiedName() != y[i].qualifiedName() || x[i].value() != y[i].value()) return false;
    return true;
}

} // namespace

QString FirstDifference(const QByteArray& before, const QByteArray& after) {
    // Values in a legacy code page count by their text, as the engine reads them.
    QXmlStreamReader a(jx::engine::templateText(before, "GB18030"));
    QXmlStreamReader b(jx::engine::templateText(after, "GB18030"));
    for (;;) {
        const bool moreA = nextTag(a), moreB = nextTag(b);
        if (!moreA && !moreB) break;
        if (moreA != moreB || !same(a, b))
            return QStringLiteral("第 %1 行：%2 ≠ %3").arg(a.lineNumber()).arg(describe(a), describe(b));
    }
    if (a.hasError()) return QStringLiteral("原模板：%1").arg(a.errorString());
    if (b.hasError()) return QStringLiteral("保存后：%1").arg(b.errorString());
    return {};
}

} // namespace jx::templatecheck
