// Test entry: a QApplication exists for every suite, as in the programs.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("JX_SOURCE_DIR")) qputenv("JX_SOURCE_DIR", JX_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("JX_BINARY_DIR")) qputenv("JX_BINARY_DIR", JX_BINARY_DIR);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
