// Column storage against a plain model: records written in order, the newest
// rewritten, cleared or dropped, values small and large across block and
// chunk boundaries.
#include "tests/support/QtPrinters.h"
#include "report/engine/data/VarColumn.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Model = std::vector<std::optional<std::string>>;

TEST(ColumnStorage, VarColumnMatchesAPlainModel) {
    QRandomGenerator random(7);
    jx::data::VarColumn<char> column;
    Model model;
    qsizetype rows = 0;  // records kept; row `rows` is the one being written
    for (int step = 0; step < 60000; ++step) {
        const int op = random.bounded(100);
        if (op < 45) {
            // A value for the newest record, sometimes far larger than a block.
            const int length = random.bounded(100) < 2 ? random.bounded(300000) : random.bounded(40);
            std::string value(std::size_t(length), char('a' + step % 26));
            if (random.bounded(2)) {
                column.set(rows, value);
            } else {  // written in place, fewer units than reserved
                char* out = column.begin(rows, length + 8);
                std::copy(value.begin(), value.end(), out);
                column.end(length);
            }
            model.resize(std::size_t(rows) + 1);
            model[std::size_t(rows)] = value;
        } else if (op < 50) {
            column.setNull(rows);
            if (qsizetype(model.size()) > rows) model[std::size_t(rows)].reset();
        } else if (op < 55) {
            column.truncate(rows);  // the newest record is dropped
            model.resize(std::min(model.size(), std::size_t(rows)));
        } else {
            ++rows;  // the newest record is kept; a new one starts
        }
        if (step % 997 == 0 || step == 59999) {
            for (qsizetype r = 0; r <= rows + 1; ++r) {
                const bool known = r < qsizetype(model.size()) && model[std::size_t(r)].has_value();
                ASSERT_EQ(column.isNull(r), !known) << "row " << r << " step " << step;
                if (known) {
                    ASSERT_EQ(std::string(column.at(r)), *model[std::size_t(r)]) << "row " << r;
                }
            }
        }
    }
}

TEST(ColumnStorage, FixedColumnMatchesAPlainModel) {
    QRandomGenerator random(11);
    jx::data::FixedColumn<double> column;
    std::vector<std::optional<double>> model;
    qsizetype rows = 0;
    for (int step = 0; step < 40000; ++step) {
        const int op = random.bounded(100);
        if (op < 40) {
            const double value = random.generateDouble();
            column.set(rows, value);
            model.resize(std::size_t(rows) + 1);
            model[std::size_t(rows)] = value;
        } else if (op < 45) {
            column.setNull(rows);
            if (qsizetype(model.size()) > rows) model[std::size_t(rows)].reset();
        } else if (op < 50) {
            column.truncate(rows);
            model.resize(std::min(model.size(), std::size_t(rows)));
        } else {
            ++rows;
        }
    }
    for (qsizetype r = 0; r <= rows; ++r) {
        const bool known = r < qsizetype(model.size()) && model[std::size_t(r)].has_value();
        ASSERT_EQ(column.isNull(r), !known) << "row " << r;
        if (known) {
            ASSERT_EQ(column.at(r), *model[std::size_t(r)]);
        }
    }
}

} // namespace
