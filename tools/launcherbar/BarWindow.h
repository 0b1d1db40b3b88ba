#pragma once
// The bar on screen, for trying the service by hand: a narrow window at the
// left edge of the work area with a button for each command and the last
// messages received.
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace jx::launcherbar {

class LauncherBar;

class BarWindow : public QWidget {
    Q_OBJECT
public:
    explicit BarWindow(LauncherBar& bar, QWidget* parent = nullptr);

    // Where the bar goes when no rectangle is given: the work area's left edge.
    static QRect defaultPlace();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void note(const QString& text);

    LauncherBar& bar_;
    QLineEdit* url_;
    QListWidget* log_;
};

} // namespace jx::launcherbar
