#pragma once
// The report's variables: named expressions, in order, that scripts and
// memo texts read by name (ASCII case ignored). A value is expression text:
// "'text'" for a text, "42" for a number, "<Orders.\"Qty\"> * 2".
#include <QString>
#include <QVector>

struct TfrxVariable {
    QString Name;
    QString Value;
    friend bool operator==(const TfrxVariable&, const TfrxVariable&) = default;
};

class TfrxVariables {
public:
    int Count() const { return int(FItems.size()); }
    // Throws for an index outside the list.
    const TfrxVariable& Items(int index) const;
    int IndexOf(const QString& name) const;
    bool Contains(const QString& name) const { return IndexOf(name) >= 0; }
    // Value of a variable; empty when there is none.
    QString Value(const QString& name) const;
    // Sets the value of a variable, adding it at the end when it is new.
    // Throws for an empty name.
    void SetValue(const QString& name, const QString& value);
    void Delete(int index);
    void Clear() { FItems.clear(); }

    const QVector<TfrxVariable>& Items() const { return FItems; }
    friend bool operator==(const TfrxVariables&, const TfrxVariables&) = default;

private:
    QVector<TfrxVariable> FItems;
};
