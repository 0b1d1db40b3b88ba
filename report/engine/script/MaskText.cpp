#include "report/engine/script/MaskText.h"

#include <QStringList>

namespace jx::script {
namespace {

bool isPlace(QChar c) {
    switch (c.unicode()) {
    case u'0': case u'9': case u'#': case u'L': case u'l': case u'A': case u'a': case u'C': case u'c': return true;
    default: return false;
    }
}

} // namespace

EditMaskParts splitEditMask(const QString& mask) {
    EditMaskParts m;
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\' && i + 1 < mask.size()) {
            current += mask[i];
            current += mask[++i];
        } else if (mask[i] == u';') {
            parts << current;
            current.clear();
        } else {
            current += mask[i];
        }
    }
    parts << current;
    while (parts.size() > 3) parts[0] += u';' + parts.takeAt(1);
    m.text = parts[0];
    if (parts.size() > 1 && !parts[1].isEmpty()) m.valueHoldsLiterals = parts[1] != QLatin1String("0");
    if (parts.size() > 2 && !parts[2].isEmpty()) m.blank = parts[2][0];
    return m;
}

QString formatMaskText(const QString& maskText, const QString& value) {
    const EditMaskParts mask = splitEditMask(maskText);
    QString out;
    qsizetype next = 0;
    int caseMode = 0; // 1 upper, -1 lower
    const QString& m = mask.text;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'!') continue;
        if (c == u'<' && i + 1 < m.size() && m[i + 1] == u'>') {
            caseMode = 0;
            ++i;
            continue;
        }
        if (c == u'>' || c == u'<') {
            caseMode = c == u'>' ? 1 : -1;
            continue;
        }
        if (c == u'\\' || !isPlace(c)) {
            const QChar literal = c == u'\\' && i + 1 < m.size() ? m[++i] : c;
            out += literal;
            if (mask.valueHoldsLiterals && next < value.size() && value[next] == literal) ++next;
            continue;
        }
        if (next >= value.size()) {
            out += mask.blank;
            continue;
        }
        QChar v = value[next++];
        if (caseMode > 0) v = v.toUpper();
        else if (caseMode < 0) v = v.toLower();
        out += v;
    }
    return out;
}

} // namespace jx::script
