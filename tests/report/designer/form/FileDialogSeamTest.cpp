// The file dialog seam: filter texts as Qt's dialog takes them, and Qt's
// dialog behind the seam asked and answered as a user would.
#include "platform/desktop/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using jx::desktop::FileDialogMode;
using jx::desktop::FileDialogRequest;

TEST(FileDialogSeam, FilterPairsBecomeQtNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"报表文件 (*.rpt)|*.rpt|", {QStringLiteral("报表文件 (*.rpt)")}},
        {"报表文件 (*.rpt)|*.rpt", {QStringLiteral("报表文件 (*.rpt)")}},
        {"Reports|*.rpt;*.fr3|All files|*.*", {QStringLiteral("Reports (*.rpt *.fr3)"), QStringLiteral("All files (*.*)")}},
        {"Pictures (*.png)|*.png;*.jpg|", {QStringLiteral("Pictures (*.png) (*.png *.jpg)")}},
        {"|*.xml|", {QStringLiteral("*.xml (*.xml)")}},
        {"", {}},
        {"|", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(jx::desktop::qtNameFilters(QString::fromUtf8(c.filter)), c.expected);
    }
}

// Runs `answer` on Qt's file dialog once it is open. Qt's dialog ignores
// selectFile() while its name field has the focus, which the field gets at
// some moment after the dialog shows: the answer comes with the focus taken
// away, as the user's click on the file list takes it.
void whenFileDialogOpens(QTimer& timer, std::function<void(QFileDialog&)> answer) {
    QObject::disconnect(&timer, &QTimer::timeout, nullptr, nullptr);  // the former answer
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&timer, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer.stop();
        if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
        answer(*dialog);
    });
    timer.start();
}

TEST(FileDialogSeam, QtsDialogStartsAsAskedAndAnswersThePickedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("sales.rpt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QTimer timer;
    QStringList filters;
    QString directory;
    whenFileDialogOpens(timer, [&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        directory = dialog.directory().absolutePath();
        dialog.selectFile(existing);
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    });
    FileDialogRequest open;
    open.mode = FileDialogMode::Open;
    open.filter = QStringLiteral("报表文件 (*.rpt)|*.rpt|");
    open.directory = dir.path();
    const auto opened = jx::desktop::showFileDialog(open);
    EXPECT_TRUE(opened.accepted);
    EXPECT_EQ(opened.fileName, existing);
    EXPECT_EQ(opened.filterIndex, 1);
    EXPECT_EQ(filters, QStringList{QStringLiteral("报表文件 (*.rpt)")});
    EXPECT_EQ(directory, QDir(dir.path()).absolutePath());

    // A save dialog proposes the given name in the given folder and picks
    // the second filter; a cancelled one answers nothing.
    QString proposed;
    whenFileDialogOpens(timer, [&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    });
    FileDialogRequest save;
    save.mode = FileDialogMode::Save;
    save.filter = QStringLiteral("报表文件 (*.rpt)|*.rpt|其他|*.*|");
    save.directory = dir.path();
    save.fileName = QStringLiteral("SalesReport");
    const auto saved = jx::desktop::showFileDialog(save);
    EXPECT_TRUE(saved.accepted);
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("SalesReport")));
    EXPECT_EQ(saved.fileName, dir.filePath(QStringLiteral("SalesReport")));
    EXPECT_EQ(saved.filterIndex, 2);

    whenFileDialogOpens(timer, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(jx::desktop::showFileDialog(save).accepted);
}

} // namespace
