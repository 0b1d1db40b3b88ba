#pragma once
// String lists as scripts use them (ComboBox1.Items, Memo1.Lines): the
// members of the list kind that templates of the engine call. The list
// itself stays in its owner's property; these work on a copy that the
// caller writes back when `changed` says so.
#include "report/engine/script/Value.h"

#include <QStringList>
#include <QVector>

namespace jx::script {

// Text: every line followed by CR LF. Read back, CR LF, LF and CR all end a
// line, and a last line break adds no empty line.
QString stringListText(const QStringList& lines);
QStringList stringListFromText(const QString& text);

// CommaText: items joined by commas, an item with a space, comma, quote or
// control character in double quotes (quotes doubled). Read back, unquoted
// spaces and commas both separate items.
QString stringListCommaText(const QStringList& lines);
QStringList stringListFromCommaText(const QString& text);

// Count, Text, CommaText. Throws for any other member, naming it and `list`.
Value readStringListMember(const QStringList& lines, const QString& member, const QString& list);
// Text := and CommaText :=. Throws for any other member.
void writeStringListMember(QStringList& lines, const QString& member, const Value& value, const QString& list);
// Add (returns the index), Clear, Delete(i), Insert(i, s), IndexOf(s)
// (without regard to case, -1 when absent), Strings(i), SetStrings(i, s),
// Count, Text, CommaText. Throws for an unknown method or a bad index.
Value callStringListMethod(QStringList& lines, const QString& method, const QVector<Value>& args,
                           const QString& list, bool& changed);
// Lines[i]; an index outside the list fails as the engine's lists do.
QString stringListItem(const QStringList& lines, const Value& index);
void setStringListItem(QStringList& lines, const Value& index, const QString& text);

} // namespace jx::script
