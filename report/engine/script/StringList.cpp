#include "report/engine/script/StringList.h"

#include "platform/core/Exception.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace jx::script {
namespace {

bool is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

qsizetype checkedIndex(const Value& index, qsizetype size) {
    const qint64 i = index.toInt();
    if (i < 0 || i >= size) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(i));
    return qsizetype(i);
}

[[noreturn]] void unknown(const QString& member, const QString& list) {
    throw Exception(QStringLiteral("Unknown member '%1' of string list %2").arg(member, list));
}

// Texts compare as the Windows engine compares them in the Chinese locale
// the templates are made in (pinyin order), without regard to case unless
// the list is case-sensitive.
int compareItems(const StringListData& list, const QString& a, const QString& b) {
    thread_local const QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local const QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = (list.caseSensitive ? sensitive : insensitive).compare(a, b);
    if (order != 0 || list.caseSensitive) return order;
    // The collator may see texts as equal that differ beyond case.
    return a.compare(b, Qt::CaseInsensitive) == 0 ? 0 : QString::compare(a, b);
}

// Where `text` is or would go in a sorted list: the first item not before it.
qsizetype lowerBound(const StringListData& list, const QString& text) {
    const auto at = std::lower_bound(list.lines.cbegin(), list.lines.cend(), text,
                                     [&](const QString& item, const QString& t) { return compareItems(list, item, t) < 0; });
    return at - list.lines.cbegin();
}

qsizetype indexOf(const StringListData& list, const QString& text) {
    for (qsizetype i = 0; i < list.lines.size(); ++i)
        if (compareItems(list, list.lines[i], text) == 0) return i;
    return -1;
}

void requireUnsorted(const StringListData& list) {
    if (list.sorted) throw Exception(QStringLiteral("Operation not allowed on sorted list"));
}

// Add: appended, or in a sorted list at its place by the Duplicates rule.
qsizetype add(StringListData& list, const QString& text) {
    if (!list.sorted) {
        list.lines << text;
        return list.lines.size() - 1;
    }
    const qsizetype at = lowerBound(list, text);
    if (at < list.lines.size() && compareItems(list, list.lines[at], text) == 0) {
        if (list.duplicates == Duplicates::Ignore) return at;
        if (list.duplicates == Duplicates::Error) throw Exception(QStringLiteral("String list does not allow duplicates"));
    }
    list.lines.insert(at, text);
    return at;
}

void replaceAll(StringListData& list, const QStringList& lines) {
    list.lines.clear();
    for (const QString& line : lines) add(list, line);
}

void sort(StringListData& list) {
    std::stable_sort(list.lines.begin(), list.lines.end(),
                     [&](const QString& a, const QString& b) { return compareItems(list, a, b) < 0; });
}

qsizetype separatorOf(const StringListData& list, const QString& line) { return line.indexOf(list.nameValueSeparator); }

QString nameOf(const StringListData& list, const QString& line) {
    const qsizetype at = separatorOf(list, line);
    return at < 0 ? QString() : line.left(at);
}

QString valueOf(const StringListData& list, const QString& line) {
    const qsizetype at = separatorOf(list, line);
    return at < 0 ? QString() : line.mid(at + 1);
}

qsizetype indexOfName(const StringListData& list, const QString& name) {
    for (qsizetype i = 0; i < list.lines.size(); ++i) {
        const qsizetype at = separatorOf(list, list.lines[i]);
        if (at >= 0 && compareItems(list, list.lines[i].left(at), name) == 0) return i;
    }
    return -1;
}

void put(StringListData& list, qsizetype index, const QString& text) {
    requireUnsorted(list);
    list.lines[index] = text;
}

QChar oneChar(const Value& value, const QString& member) {
    const QString text = value.toString();
    if (text.size() != 1) throw Exception(QStringLiteral("'%1' needs one character, not %2").arg(member, value.describe()));
    return text[0];
}

// The settings a list reads back; false for other members.
bool readSetting(const StringListData& list, const QString& member, Value& result) {
    if (is(member, "Sorted")) result = list.sorted;
    else if (is(member, "CaseSensitive")) result = list.caseSensitive;
    else if (is(member, "StrictDelimiter")) result = list.strictDelimiter;
    else if (is(member, "Duplicates")) result = qint64(list.duplicates);
    else if (is(member, "Delimiter")) result = QString(list.delimiter);
    else if (is(member, "QuoteChar")) result = QString(list.quoteChar);
    else if (is(member, "NameValueSeparator")) result = QString(list.nameValueSeparator);
    else return false;
    return true;
}

bool isSetting(const QString& member) {
    Value ignored;
    return readSetting(StringListData{}, member, ignored);
}

QStringList linesOfArgument(const Value& value) {
    QStringList lines;
    if (const ValueList* items = value.list()) {
        for (const Value& item : items->items) lines << item.toString();
        return lines;
    }
    return stringListFromText(value.toString());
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

QString stringListDelimitedText(const QStringList& lines, QChar delimiter, QChar quote, bool strict) {
    // A list of one empty item still reads back as one item.
    if (lines.size() == 1 && lines[0].isEmpty()) return QString(quote) + quote;
    auto needsQuotes = [&](const QString& item) {
        for (QChar c : item)
            if (c == delimiter || c == quote || (!strict && c.unicode() <= u' ')) return true;
        return false;
    };
    QStringList items;
    for (const QString& line : lines) {
        if (!needsQuotes(line)) {
            items << line;
            continue;
        }
        QString quoted = line;
        quoted.replace(quote, QString(quote) + quote);
        items << quote + quoted + quote;
    }
    return items.join(delimiter);
}

QStringList stringListFromDelimitedText(const QString& text, QChar delimiter, QChar quote, bool strict) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto blank = [&](qsizetype at) { return !strict && text[at].unicode() <= u' ' && text[at] != delimiter; };
    auto skipBlanks = [&] {
        while (i < n && blank(i)) ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == quote) {
            for (++i; i < n; ++i) {
                if (text[i] != quote) item += text[i];
                else if (i + 1 < n && text[i + 1] == quote) item += text[++i];
                else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < n && !blank(i) && text[i] != delimiter) item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            ++i;
            if (i == n) items << QString(); // "a," ends with an empty item
            skipBlanks();
        }
    }
    return items;
}

void writeStringListMember(StringListData& list, const QString& member, const Value& value, const QString& label) {
    if (is(member, "Text")) return replaceAll(list, stringListFromText(value.toString()));
    if (is(member, "CommaText")) return replaceAll(list, stringListFromCommaText(value.toString()));
    if (is(member, "DelimitedText"))
        return replaceAll(list, stringListFromDelimitedText(value.toString(), list.delimiter, list.quoteChar, list.strictDelimiter));
    if (is(member, "Count")) throw Exception(QStringLiteral("Property '%1.Count' is read-only").arg(label));
    if (!isSetting(member)) unknown(member, label);
    if (!list.ownSettings)
        throw Exception(QStringLiteral("The list %1 keeps no setting '%2'; a list made with TStringList.Create does").arg(label, member));
    if (is(member, "Sorted")) {
        list.sorted = value.toBool();
        if (list.sorted) sort(list);
    } else if (is(member, "CaseSensitive")) {
        list.caseSensitive = value.toBool();
        if (list.sorted) sort(list);
    } else if (is(member, "StrictDelimiter")) {
        list.strictDelimiter = value.toBool();
    } else if (is(member, "Duplicates")) {
        const qint64 n = value.toInt();
        if (n < 0 || n > 2) throw Exception(QStringLiteral("%1 is not a value of Duplicates").arg(value.describe()));
        list.duplicates = Duplicates(n);
    } else if (is(member, "Delimiter")) {
        list.delimiter = oneChar(value, member);
    } else if (is(member, "QuoteChar")) {
        list.quoteChar = oneChar(value, member);
    } else {
        list.nameValueSeparator = oneChar(value, member);
    }
}

Value callStringListMember(StringListData& list, const QString& member, QVector<Value>& args, const QString& label,
                           bool& changed) {
    changed = false;
    QStringList& lines = list.lines;
    const qsizetype n = args.size();
    Value setting;
    if (n == 0) {
        if (is(member, "Count")) return qint64(lines.size());
        if (is(member, "Text")) return stringListText(lines);
        if (is(member, "CommaText")) return stringListCommaText(lines);
        if (is(member, "DelimitedText"))
            return stringListDelimitedText(lines, list.delimiter, list.quoteChar, list.strictDelimiter);
        if (readSetting(list, member, setting)) return setting;
        if (is(member, "BeginUpdate") || is(member, "EndUpdate")) return {};
        if (is(member, "Clear")) {
            lines.clear();
            changed = true;
            return {};
        }
        if (is(member, "Sort")) {
            sort(list);
            changed = true;
            return {};
        }
    }
    if (n == 1) {
        if (is(member, "Add") || is(member, "Append")) {
            const qsizetype at = add(list, args[0].toString());
            changed = true;
            return is(member, "Add") ? Value(qint64(at)) : Value();
        }
        if (is(member, "AddStrings") || is(member, "Assign")) {
            const QStringList more = linesOfArgument(args[0]);
            if (is(member, "Assign")) lines.clear();
            for (const QString& line : more) add(list, line);
            changed = true;
            return {};
        }
        if (is(member, "Delete")) {
            lines.removeAt(checkedIndex(args[0], lines.size()));
            changed = true;
            return {};
        }
        if (is(member, "IndexOf")) return qint64(indexOf(list, args[0].toString()));
        if (is(member, "IndexOfName")) return qint64(indexOfName(list, args[0].toString()));
        if (member.isEmpty() || is(member, "Strings")) return lines[checkedIndex(args[0], lines.size())];
        if (is(member, "Names")) return nameOf(list, lines[checkedIndex(args[0], lines.size())]);
        if (is(member, "ValueFromIndex")) return valueOf(list, lines[checkedIndex(args[0], lines.size())]);
        if (is(member, "Values")) {
            const qsizetype at = indexOfName(list, args[0].toString());
            return at < 0 ? QString() : valueOf(list, lines[at]);
        }
    }
    if (n == 2) {
        if (is(member, "Insert")) {
            requireUnsorted(list);
            // Inserting at Count appends.
            lines.insert(checkedIndex(args[0], lines.size() + 1), args[1].toString());
            changed = true;
            return {};
        }
        if (is(member, "Exchange")) {
            const qsizetype a = checkedIndex(args[0], lines.size());
            const qsizetype b = checkedIndex(args[1], lines.size());
            lines.swapItemsAt(a, b);
            changed = true;
            return {};
        }
        if (is(member, "Move")) {
            const qsizetype from = checkedIndex(args[0], lines.size());
            const qsizetype to = checkedIndex(args[1], lines.size());
            if (from != to) {
                requireUnsorted(list);
                lines.move(from, to);
                changed = true;
            }
            return {};
        }
        if (is(member, "Find")) {
            // Find(S, var Index): where S is, or where it would go.
            const QString wanted = args[0].toString();
            const qsizetype at = list.sorted ? lowerBound(list, wanted) : indexOf(list, wanted);
            const bool found = at >= 0 && at < lines.size() && compareItems(list, lines[at], wanted) == 0;
            args[1] = qint64(found || list.sorted ? at : lines.size());
            return found;
        }
        if (is(member, "Set") || is(member, "SetStrings")) {
            put(list, checkedIndex(args[0], lines.size()), args[1].toString());
            changed = true;
            return {};
        }
        if (is(member, "SetValues") || is(member, "SetValueFromIndex")) {
            const QString value = args[1].toString();
            const bool byName = is(member, "SetValues");
            const qsizetype at = byName ? indexOfName(list, args[0].toString()) : checkedIndex(args[0], lines.size());
            const QString name = byName ? args[0].toString() : nameOf(list, lines[at]);
            if (value.isEmpty()) {
                if (at >= 0) lines.removeAt(at);
            } else if (at < 0) {
                add(list, name + list.nameValueSeparator + value);
            } else {
                put(list, at, name + list.nameValueSeparator + value);
            }
            changed = true;
            return {};
        }
    }
    if (is(member, "LoadFromFile") || is(member, "SaveToFile") || is(member, "LoadFromStream") || is(member, "SaveToStream"))
        throw Exception(QStringLiteral("'%1' is not available to template scripts: a template may not read or write files").arg(member));
    unknown(member, label);
}

} // namespace jx::script
