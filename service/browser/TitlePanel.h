#pragma once
// The frameless window's own title bar: a grey one-pixel border around a
// light blue panel holding the title picture, the caption and "退出".
#include <QFrame>

class QLabel;
class QPushButton;

namespace jx::service {

class TitlePanel : public QFrame {
    Q_OBJECT
public:
    explicit TitlePanel(QWidget* parent = nullptr);

    QWidget* Panel1() const { return Panel1_; }
    QLabel* Label1() const { return Label1_; }
    QLabel* Image1() const { return Image1_; }
    QPushButton* Button2() const { return Button2_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* Panel1_;
    QLabel* Label1_;
    QLabel* Image1_;
    QPushButton* Button2_;
};

} // namespace jx::service
