#include "platform/desktop/FileDialog.h"

#include <QFileDialog>
#include <mutex>
#include <utility>

namespace jx::desktop {

namespace {

// "*.rpt;*.fr3" -> "*.rpt *.fr3"
QString qtPatterns(const QString& patterns) {
    QStringList list;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        if (!trimmed.isEmpty()) list.push_back(trimmed);
    }
    return list.join(QLatin1Char(' '));
}

class QtFileDialogPresenter : public FileDialogPresenter {
public:
    FileDialogResult show(const FileDialogRequest& request, QWidget* owner) override {
        QFileDialog dialog(owner, request.caption, request.directory);
        const bool save = request.mode == FileDialogMode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.value(qBound(1, request.filterIndex, int(filters.size())) - 1));
        }
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        FileDialogResult result;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
        result.accepted = true;
        result.fileName = dialog.selectedFiles().constFirst();
        result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (result.filterIndex < 1) result.filterIndex = 1;
        return result;
    }
};

std::mutex presenterMutex;

std::shared_ptr<FileDialogPresenter>& currentPresenter() {
    static std::shared_ptr<FileDialogPresenter> presenter = std::make_shared<QtFileDialogPresenter>();
    return presenter;
}

} // namespace

QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = qtPatterns(parts[i + 1]);
        if (description.isEmpty() && patterns.isEmpty()) continue;
        if (patterns.isEmpty()) {
            result.push_back(description);
            continue;
        }
        // Qt reads the patterns from the parentheses at the end of the entry;
        // a description that already ends with them is taken as it stands.
        const QString tail = QStringLiteral("(%1)").arg(patterns);
        if (description.isEmpty()) result.push_back(patterns + QLatin1Char(' ') + tail);
        else if (description.endsWith(tail)) result.push_back(description);
        else result.push_back(description + QLatin1Char(' ') + tail);
    }
    return result;
}

FileDialogResult showFileDialog(const FileDialogRequest& request, QWidget* owner) {
    std::shared_ptr<FileDialogPresenter> presenter;
    {
        std::lock_guard lock(presenterMutex);
        presenter = currentPresenter();
    }
    return presenter->show(request, owner);
}

FileDialogGuard::FileDialogGuard(std::shared_ptr<FileDialogPresenter> presenter) {
    std::lock_guard lock(presenterMutex);
    previous_ = std::exchange(currentPresenter(), std::move(presenter));
}

FileDialogGuard::~FileDialogGuard() {
    std::lock_guard lock(presenterMutex);
    currentPresenter() = std::move(previous_);
}

} // namespace jx::desktop
