#include "report/engine/script/StringList.h"

#include "platform/core/Exception.h"

#include <QRegularExpression>

namespace jx::script {
namespace {

bool is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

qsizetype checkedIndex(const Value& index, qsizetype size) {
    const qint64 i = index.toInt();
    if (i < 0 || i >= size) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(i));
    return qsizetype(i);
}

bool needsQuotes(const QString& item) {
    if (item.isEmpty()) return true;
    for (QChar c : item)
        if (c.unicode() <= u' ' || c == u',' || c == u'"') return true;
    return false;
}

[[noreturn]] void unknown(const QString& member, const QString& list) {
    throw Exception(QStringLiteral("Unknown member '%1' of string list %2").arg(member, list));
}

} // namespace

QString stringListText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QLatin1String("\r\n");
    return text;
}

QStringList stringListFromText(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    if (text.isEmpty()) return {};
    QStringList lines = text.split(breaks);
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString stringListCommaText(const QStringList& lines) {
    QStringList items;
    for (const QString& line : lines) {
        if (!needsQuotes(line)) {
            items << line;
            continue;
        }
        QString quoted = line;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        items << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return items.join(u',');
}

QStringList stringListFromCommaText(const QString& text) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= u' ') ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            for (++i; i < n; ++i) {
                if (text[i] != u'"') item += text[i];
                else if (i + 1 < n && text[i + 1] == u'"') item += text[++i];
                else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < n && text[i].unicode() > u' ' && text[i] != u',') item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
            if (i == n) items << QString(); // "a," ends with an empty item
        }
    }
    return items;
}

Value readStringListMember(const QStringList& lines, const QString& member, const QString& list) {
    if (is(member, "Count")) return qint64(lines.size());
    if (is(member, "Text")) return stringListText(lines);
    if (is(member, "CommaText")) return stringListCommaText(lines);
    unknown(member, list);
}

void writeStringListMember(QStringList& lines, const QString& member, const Value& value, const QString& list) {
    if (is(member, "Text")) lines = stringListFromText(value.toString());
    else if (is(member, "CommaText")) lines = stringListFromCommaText(value.toString());
    else if (is(member, "Count")) throw Exception(QStringLiteral("Property '%1.Count' is read-only").arg(list));
    else unknown(member, list);
}

QString stringListItem(const QStringList& lines, const Value& index) {
    return lines[checkedIndex(index, lines.size())];
}

void setStringListItem(QStringList& lines, const Value& index, const QString& text) {
    lines[checkedIndex(index, lines.size())] = text;
}

Value callStringListMethod(QStringList& lines, const QString& method, const QVector<Value>& args,
                           const QString& list, bool& changed) {
    changed = false;
    const qsizetype n = args.size();
    if (n == 0 && (is(method, "Count") || is(method, "Text") || is(method, "CommaText")))
        return readStringListMember(lines, method, list);
    if (n == 0 && is(method, "Clear")) {
        lines.clear();
        changed = true;
        return {};
    }
    if (n == 1 && is(method, "Add")) {
        lines << args[0].toString();
        changed = true;
        return qint64(lines.size() - 1);
    }
    if (n == 1 && is(method, "Delete")) {
        lines.removeAt(checkedIndex(args[0], lines.size()));
        changed = true;
        return {};
    }
    if (n == 2 && is(method, "Insert")) {
        // Inserting at Count appends.
        lines.insert(checkedIndex(args[0], lines.size() + 1), args[1].toString());
        changed = true;
        return {};
    }
    if (n == 1 && is(method, "IndexOf")) {
        const QString wanted = args[0].toString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].compare(wanted, Qt::CaseInsensitive) == 0) return qint64(i);
        return qint64(-1);
    }
    if (n == 1 && is(method, "Strings")) return stringListItem(lines, args[0]);
    if (n == 2 && is(method, "SetStrings")) {
        setStringListItem(lines, args[0], args[1].toString());
        changed = true;
        return {};
    }
    unknown(method, list);
}

} // namespace jx::script
