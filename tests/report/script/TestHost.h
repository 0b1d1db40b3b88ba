#pragma once
// A report stand-in for interpreter tests: tables with a current record,
// variables, system variables, a fixed clock, report objects under one root,
// recorded user-function calls and band-driven aggregates.
#include "report/engine/script/Aggregate.h"
#include "report/engine/script/Expression.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/script/ScriptHost.h"
#include "tests/report/script/ScriptExpect.h"

#include <QMetaEnum>
#include <QObject>
#include <functional>
#include <map>
#include <ostream>

namespace jx::test {

using script::Value;

// A report object with a few kinds of properties.
class TestMemo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER text)
    Q_PROPERTY(bool Visible MEMBER visible)
    Q_PROPERTY(double Left MEMBER left)
    Q_PROPERTY(int Tag MEMBER tag)
    Q_PROPERTY(Align HAlign MEMBER hAlign)
    Q_PROPERTY(QObject* Font MEMBER font)
    Q_PROPERTY(QString Caption READ caption)
public:
    enum Align { haLeft, haRight, haCenter };
    Q_ENUM(Align)

    explicit TestMemo(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }
    QString caption() const { return QStringLiteral("caption of ") + objectName(); }
    Q_INVOKABLE QString Join(const QString& a, int b) const { return a + QString::number(b); }
    Q_INVOKABLE void Clear() { text.clear(); }
    Q_INVOKABLE QString Joined(const QVariantList& items) const {
        QStringList texts;
        for (const QVariant& item : items) texts << item.toString();
        return texts.join(u',');
    }
    // An indexed property: Lines[i], Lines[i] := text.
    Q_INVOKABLE QString Lines(int index) const { return lines.value(index); }
    Q_INVOKABLE void SetLines(int index, const QString& line) {
        while (lines.size() <= index) lines.append(QString());
        lines[index] = line;
    }
    Q_INVOKABLE int LineCount() const { return int(lines.size()); }

    QString text;
    bool visible = true;
    double left = 0;
    int tag = 0;
    Align hAlign = haLeft;
    QObject* font = nullptr;
    QStringList lines;
};

class TestHost : public script::ScriptHost {
public:
    struct Table {
        QString name;
        QStringList fields;
        std::vector<std::vector<Value>> rows;
        int current = 0;
    };
    struct Call {
        QString name;
        QVector<Value> args;
    };

    std::vector<Table> tables;
    std::vector<std::pair<QString, Value>> variables;
    std::map<script::SystemVariable, Value> system;
    QDateTime clock{QDate(2024, 3, 9), QTime(14, 5, 30, 250)};
    QObject root;
    std::vector<Call> calls;
    std::function<Value(const QString&, QVector<Value>&)> answer = [](const QString&, QVector<Value>&) { return Value(); };
    QStringList messages;
    int fieldLookups = 0;
    int variableLookups = 0;

    Table& table(const QString& name, const QStringList& fields, std::vector<std::vector<Value>> rows) {
        tables.push_back({name, fields, std::move(rows), 0});
        return tables.back();
    }
    TestMemo* memo(const QString& name) { return new TestMemo(name, &root); }

    int fieldSlot(const QString& dataSet, const QString& field) override {
        ++fieldLookups;
        for (size_t t = 0; t < tables.size(); ++t) {
            if (tables[t].name.compare(dataSet, Qt::CaseInsensitive) != 0) continue;
            for (int f = 0; f < tables[t].fields.size(); ++f)
                if (tables[t].fields[f].compare(field, Qt::CaseInsensitive) == 0) return int(t) * 1000 + f;
        }
        return -1;
    }
    Value fieldValue(int slot) override {
        const Table& t = tables[size_t(slot / 1000)];
        return t.rows[size_t(t.current)][size_t(slot % 1000)];
    }
    int variableSlot(const QString& name) override {
        ++variableLookups;
        for (size_t i = 0; i < variables.size(); ++i)
            if (variables[i].first.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    Value variableValue(int slot) override { return variables[size_t(slot)].second; }
    void setVariableValue(int slot, const Value& value) override { variables[size_t(slot)].second = value; }
    Value variable(const QString& name) {
        const int slot = variableSlot(name);
        return slot < 0 ? Value() : variables[size_t(slot)].second;
    }

    Value systemVariable(script::SystemVariable v) override {
        auto it = system.find(v);
        return it == system.end() ? ScriptHost::systemVariable(v) : it->second;
    }

    Value callUserFunction(const QString& name, QVector<Value>& args) override {
        calls.push_back({name, args});
        return answer(name, args);
    }

    QObject* findObject(const QString& name) override {
        for (QObject* child : root.findChildren<QObject*>())
            if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
        return nullptr;
    }

    bool findConstant(const QString& name, Value& value) override {
        const QMetaEnum align = QMetaEnum::fromType<TestMemo::Align>();
        for (int i = 0; i < align.keyCount(); ++i)
            if (name.compare(QLatin1String(align.key(i)), Qt::CaseInsensitive) == 0) {
                value = align.value(i);
                return true;
            }
        return false;
    }

    QDateTime currentDateTime() override { return clock; }
    void showMessage(const QString& text) override { messages << text; }

    // Aggregates: every compiled one is accumulated when its band is output.
    script::ScriptEngine* engine = nullptr;
    std::vector<std::shared_ptr<const script::Aggregate>> aggregates;
    std::map<const script::Aggregate*, script::AggregateAccumulator> totals;

    void aggregateCompiled(const std::shared_ptr<const script::Aggregate>& aggregate) override {
        aggregates.push_back(aggregate);
        totals.emplace(aggregate.get(), script::AggregateAccumulator(aggregate->kind()));
    }
    Value aggregateValue(const script::Aggregate& aggregate) override { return totals.at(&aggregate).result(); }
    void outputBand(const QString& band) {
        for (const auto& a : aggregates)
            if (a->bandName().compare(band, Qt::CaseInsensitive) == 0 || a->bandName().isEmpty())
                totals.at(a.get()).add(a->argument() ? engine->evaluate(*a->argument()) : Value());
    }
};

// A script engine over a TestHost: expressions, and scripts whose global R
// is their result.
class ScriptEngineTest : public ::testing::Test {
protected:
    Value eval(const char* text) { return engine.evaluate(QString::fromUtf8(text)); }
    Value run(const char* script) {
        engine.compile(QString::fromUtf8(script));
        engine.runMain();
        return engine.globalValue(QStringLiteral("R"));
    }

    TestHost host;
    script::ScriptEngine engine{&host};
};

} // namespace jx::test
