#pragma once
// Page settings of a report page: paper size (named sizes and custom width
// and height in mm), orientation, margins, columns, endless height/width.
// Apply writes the dialog's values into the page.
#include <QDialog>
#include <memory>

class TfrxReportPage;

namespace jx::engine {

class PageSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSettingsDialog(const TfrxReportPage& page, QWidget* parent = nullptr);
    ~PageSettingsDialog() override;

    void Apply(TfrxReportPage& page) const;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

} // namespace jx::engine
