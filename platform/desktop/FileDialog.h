#pragma once
// Every open and save file dialog goes through this seam, so that a test can
// record what would have been asked and pick the file a user would.
//
// Filters are given in the classic "description|pattern|description|pattern|"
// form (patterns separated by ";"); an empty trailing entry is allowed.
// Filter indexes count from 1.
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace jx::desktop {

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString caption;
    QString filter;
    QString directory;  // where the dialog starts; empty: the current folder
    QString fileName;   // the name the dialog proposes
    int filterIndex = 1;
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;
};

class FileDialogPresenter {
public:
    virtual ~FileDialogPresenter() = default;
    // `owner` is the window the dialog belongs to (may be null).
    virtual FileDialogResult show(const FileDialogRequest& request, QWidget* owner) = 0;
};

// Runs a modal file dialog through the installed presenter (Qt's file dialog
// by default).
FileDialogResult showFileDialog(const FileDialogRequest& request, QWidget* owner = nullptr);

// The Qt name filters of a "description|pattern|..." filter text, one per
// pair, in order: "报表文件 (*.rpt)|*.rpt|" gives {"报表文件 (*.rpt)"}.
QStringList qtNameFilters(const QString& filter);

// Installs a presenter for the whole process; the previous one comes back
// when the returned guard goes.
class FileDialogGuard {
public:
    explicit FileDialogGuard(std::shared_ptr<FileDialogPresenter> presenter);
    ~FileDialogGuard();
    FileDialogGuard(const FileDialogGuard&) = delete;
    FileDialogGuard& operator=(const FileDialogGuard&) = delete;

private:
    std::shared_ptr<FileDialogPresenter> previous_;
};

} // namespace jx::desktop
