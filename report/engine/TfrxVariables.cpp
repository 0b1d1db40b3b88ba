#include "report/engine/TfrxVariables.h"

#include "platform/core/Exception.h"
#include "report/engine/data/AsciiCase.h"

const TfrxVariable& TfrxVariables::Items(int index) const {
    if (index < 0 || index >= Count())
        throw jx::Exception(QStringLiteral("变量序号 %1 超出范围（共 %2 个变量）").arg(index).arg(Count()));
    return FItems[index];
}

int TfrxVariables::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (jx::data::sameTextAscii(FItems[i].Name, name)) return i;
    return -1;
}

QString TfrxVariables::Value(const QString& name) const {
    const int i = IndexOf(name);
    return i >= 0 ? FItems[i].Value : QString();
}

void TfrxVariables::SetValue(const QString& name, const QString& value) {
    if (name.trimmed().isEmpty()) throw jx::Exception(QStringLiteral("变量名不能为空"));
    const int i = IndexOf(name);
    if (i >= 0) FItems[i].Value = value;
    else FItems.push_back({name, value});
}

void TfrxVariables::Delete(int index) {
    Items(index);
    FItems.remove(index);
}
