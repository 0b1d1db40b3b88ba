#pragma once
// Without a display nobody can answer the objects' message boxes, and a
// script would wait for ever: each box is written to standard error instead
// ("box <caption>|<text>", line ends as blanks) and answered the way that
// changes least (No to questions, else OK), as the print service does.
#include <QObject>
#include <QTextStream>

namespace jx::jxscript {

class HeadlessBoxes : public QObject {
    Q_OBJECT
public:
    // Watches the application's boxes from now on.
    explicit HeadlessBoxes(QTextStream& err);
    ~HeadlessBoxes() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextStream& err_;
};

} // namespace jx::jxscript
