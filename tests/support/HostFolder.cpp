// Windows, servers and the library's objects write their logs to .\jxlog of
// the current folder: a test program that makes them runs in a temporary
// folder of its own, never in the build tree. Add this file to its sources.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

class HostFolder final : public ::testing::Environment {
public:
    void SetUp() override {
        folder_.emplace();
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_->path()));
    }
    void TearDown() override {
        QDir::setCurrent(previous_);
        folder_.reset();
    }

private:
    std::optional<QTemporaryDir> folder_;
    QString previous_;
};

[[maybe_unused]] ::testing::Environment* const hostFolder = ::testing::AddGlobalTestEnvironment(new HostFolder);

} // namespace
