#pragma once
// Aggregate functions of report expressions: SUM(expr[, Band[, Flags]]),
// AVG, MIN and MAX alike, COUNT(Band[, Flags]). The host accumulates each one
// over the outputs of its band and answers its current value.
#include "report/engine/script/Value.h"

#include <memory>

namespace jx::script {

class Expression;

enum class AggregateKind : quint8 { Sum, Count, Avg, Min, Max };

class Aggregate {
public:
    Aggregate(AggregateKind kind, std::shared_ptr<const Expression> argument, QString bandName, int flags, QString text)
        : kind_(kind), argument_(std::move(argument)), bandName_(std::move(bandName)), flags_(flags), text_(std::move(text)) {}

    AggregateKind kind() const { return kind_; }
    // The expression evaluated for every output of the band; null for COUNT.
    const Expression* argument() const { return argument_.get(); }
    // Empty when the call names no band.
    const QString& bandName() const { return bandName_; }
    int flags() const { return flags_; }
    bool countsInvisibleBands() const { return flags_ & 1; }
    bool isRunningTotal() const { return flags_ & 2; }
    // The call as written, e.g. SUM(<Orders."Qty">, MasterData1).
    const QString& text() const { return text_; }

private:
    AggregateKind kind_;
    std::shared_ptr<const Expression> argument_;
    QString bandName_;
    int flags_;
    QString text_;
};

// The running result of one aggregate. SUM of nothing is 0, AVG of nothing 0,
// MIN and MAX of nothing null; null values are skipped except by COUNT.
class AggregateAccumulator {
public:
    explicit AggregateAccumulator(AggregateKind kind) : kind_(kind) {}

    void reset();
    void add(const Value& value);
    Value result() const;

private:
    AggregateKind kind_;
    Value total_ = qint64(0);
    Value extreme_;
    qint64 count_ = 0;  // every add
    qint64 values_ = 0; // non-null adds
};

} // namespace jx::script
