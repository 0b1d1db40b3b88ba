// One memo expression with two field references and a function call,
// evaluated a million times over changing records. Prints evaluations per
// second for the compiled expression, for evaluation by text (cached) and for
// a memo text with the expression in brackets, each against a hand-written
// C++ floor that reads the same fields through the same host in the same run.
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/script/ScriptHost.h"
#include "report/engine/script/TextTemplate.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using jx::script::Value;

class OrdersHost : public jx::script::ScriptHost {
public:
    explicit OrdersHost(int rows) {
        for (int i = 0; i < rows; ++i) {
            qty.push_back(Value(qint64(1 + i % 97)));
            price.push_back(Value(0.25 * (1 + i % 41)));
        }
    }
    int fieldSlot(const QString& dataSet, const QString& field) override {
        if (dataSet.compare(QLatin1String("Orders"), Qt::CaseInsensitive) != 0) return -1;
        if (field.compare(QLatin1String("Qty"), Qt::CaseInsensitive) == 0) return 0;
        if (field.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0) return 1;
        return -1;
    }
    Value fieldValue(int slot) override { return slot == 0 ? qty[size_t(current)] : price[size_t(current)]; }
    void next() {
        if (++current == int(qty.size())) current = 0;
    }

    std::vector<Value> qty, price;
    int current = 0;
};

constexpr int kEvaluations = 1000000;
const QString kExpression = QStringLiteral("<Orders.\"Qty\"> * <Orders.\"Price\"> + StrToFloat(IntToStr(<Orders.\"Qty\">))");

// Best of three runs of `evaluations` calls; returns calls per second.
double rate(OrdersHost& host, const std::function<double()>& once, double& checksum) {
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        host.current = 0;
        double sum = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEvaluations; ++i) {
            sum += once();
            host.next();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::max(best, kEvaluations / took.count());
        checksum = sum;
    }
    return best;
}

} // namespace

int main() {
    OrdersHost host(1000);
    jx::script::ScriptEngine engine(&host);

    double floorSum = 0, compiledSum = 0, textSum = 0, memoSum = 0;
    const double floor = rate(host, [&] {
        const qint64 qty = host.fieldValue(0).toInt();
        return double(qty) * host.fieldValue(1).toDouble() + QString::number(qty).toDouble();
    }, floorSum);

    const auto compiled = engine.compileExpression(kExpression);
    const double direct = rate(host, [&] { return engine.evaluate(*compiled).toDouble(); }, compiledSum);
    const double byText = rate(host, [&] { return engine.evaluate(kExpression).toDouble(); }, textSum);

    const auto memo = jx::script::TextTemplate::compile(engine, u'[' + kExpression + u']');
    const double memoRate = rate(host, [&] { return double(memo.expand(engine).size()); }, memoSum);

    if (compiledSum != floorSum || textSum != floorSum) {
        std::fprintf(stderr, "results differ: %.3f %.3f %.3f\n", floorSum, compiledSum, textSum);
        return 1;
    }
    std::printf("expression: %s\n", kExpression.toUtf8().constData());
    std::printf("%-34s %12.0f evaluations/s\n", "hand-written C++ floor", floor);
    std::printf("%-34s %12.0f evaluations/s  (%.2fx the floor's time)\n", "compiled expression", direct, floor / direct);
    std::printf("%-34s %12.0f evaluations/s  (%.2fx)\n", "evaluate(text), cached", byText, floor / byText);
    std::printf("%-34s %12.0f expansions/s   (%.2fx)\n", "memo text \"[expression]\"", memoRate, floor / memoRate);
    std::printf("goal of 1000000 evaluations/s: %s\n", direct >= 1e6 ? "met" : "NOT met");
    return 0;
}
