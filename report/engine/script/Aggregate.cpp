#include "report/engine/script/Aggregate.h"

#include "report/engine/script/Operators.h"

namespace jx::script {

void AggregateAccumulator::reset() {
    total_ = qint64(0);
    extreme_ = Value();
    count_ = 0;
    values_ = 0;
}

void AggregateAccumulator::add(const Value& value) {
    ++count_;
    if (value.isNull() || kind_ == AggregateKind::Count) return;
    ++values_;
    switch (kind_) {
    case AggregateKind::Sum:
    case AggregateKind::Avg:
        // Text is summed as the number it holds, never joined.
        total_ = applyBinary(BinaryOp::Add, total_,
                             value.type() == ValueType::String ? applyBinary(BinaryOp::Add, qint64(0), value) : value);
        break;
    case AggregateKind::Min:
        if (extreme_.isNull() || compareValues(value, extreme_) < 0) extreme_ = value;
        break;
    case AggregateKind::Max:
        if (extreme_.isNull() || compareValues(value, extreme_) > 0) extreme_ = value;
        break;
    case AggregateKind::Count: break;
    }
}

Value AggregateAccumulator::result() const {
    switch (kind_) {
    case AggregateKind::Sum: return total_;
    case AggregateKind::Count: return count_;
    case AggregateKind::Avg: return values_ == 0 ? Value(qint64(0)) : Value(total_.toDouble() / double(values_));
    case AggregateKind::Min:
    case AggregateKind::Max: return extreme_;
    }
    return {};
}

} // namespace jx::script
