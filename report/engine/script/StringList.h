#pragma once
// String lists as scripts use them: the lists of report objects
// (ComboBox1.Items, Memo1.Lines) and the lists a script makes itself
// (TStringList.Create), with the members of the list kind that templates of
// the engine call. A list of a report object stays in its owner's property:
// these work on a copy that the caller writes back when `changed` says so,
// and its settings (Sorted, Delimiter...) keep their defaults.
#include "report/engine/script/Value.h"

#include <QStringList>
#include <QVector>

namespace jx::script {

// What adding a text a sorted list already holds does (dupIgnore,
// dupAccept, dupError).
enum class Duplicates : quint8 { Ignore, Accept, Error };

struct StringListData {
    QStringList lines;
    // Only a list of its own keeps settings; those of an owner's property fail when set.
    bool ownSettings = false;
    bool sorted = false;
    bool caseSensitive = false;
    bool strictDelimiter = false;
    Duplicates duplicates = Duplicates::Ignore;
    QChar delimiter = u',';
    QChar quoteChar = u'"';
    QChar nameValueSeparator = u'=';
};

// Text: every line followed by CR LF. Read back, CR LF, LF and CR all end a
// line, and a last line break adds no empty line.
QString stringListText(const QStringList& lines);
QStringList stringListFromText(const QString& text);

// DelimitedText: items joined by the delimiter; an item holding the
// delimiter, the quote character or (unless strict) a space or control
// character goes in quotes (quotes doubled). Read back, unquoted spaces
// also separate items unless strict. CommaText is the same with ',' and '"'.
QString stringListDelimitedText(const QStringList& lines, QChar delimiter, QChar quote, bool strict);
QStringList stringListFromDelimitedText(const QString& text, QChar delimiter, QChar quote, bool strict);
inline QString stringListCommaText(const QStringList& lines) { return stringListDelimitedText(lines, u',', u'"', false); }
inline QStringList stringListFromCommaText(const QString& text) { return stringListFromDelimitedText(text, u',', u'"', false); }

// A member read without arguments (Count, Text, Sorted...) or called:
// Add, Append, AddStrings, Assign, Clear, Delete, Insert, Exchange, Move,
// IndexOf, IndexOfName, Find(s, var Index), Sort, BeginUpdate, EndUpdate,
// and the indexed properties as calls: Strings(i), Names(i), Values(name),
// ValueFromIndex(i), and Set... to assign them. An empty name is the list's
// default property (Strings). Find changes args[1]. Throws for an unknown
// member (naming it and `label`), a bad index, a duplicate in a list that
// refuses them, and file access (LoadFromFile, SaveToFile).
Value callStringListMember(StringListData& list, const QString& member, QVector<Value>& args, const QString& label,
                           bool& changed);
// Text :=, CommaText :=, DelimitedText := and the settings.
void writeStringListMember(StringListData& list, const QString& member, const Value& value, const QString& label);

} // namespace jx::script
