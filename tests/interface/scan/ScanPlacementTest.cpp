// Where a scanned picture is shown in the dialog's frame.
#include "interface/scan/ScanPlacement.h"

#include <gtest/gtest.h>

namespace jx::jxinterface {
namespace {

struct PlacementCase {
    QSize picture;
    bool stretched;
    QRect shown;
};

class ScanPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ScanPlacementTest, FitsAndCentresInTheFrame) {
    const auto& c = GetParam();
    const ScanPlacement placement = PlaceScan(c.picture);
    EXPECT_EQ(placement.stretched, c.stretched);
    EXPECT_EQ(placement.rect, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScanPlacementTest, ::testing::Values(
    PlacementCase{{1404, 401}, true, {10, 110, 702, 200}},   // wider: halved
    PlacementCase{{500, 300}, false, {111, 60, 500, 300}},   // smaller: own size, (702-500)/2+10, (401-300)/2+10
    PlacementCase{{702, 401}, false, {10, 10, 702, 401}},    // the frame's size exactly
    PlacementCase{{1000, 1203}, true, {194, 10, 333, 401}},  // taller: ratio 3, 333.33 truncated
    PlacementCase{{703, 1}, true, {10, 210, 702, 0}}));      // a line: its height truncates to nothing

} // namespace
} // namespace jx::jxinterface
