// A page in the browser shell window hands print requests to
// JxInterFace.JxPrint that the print object refuses: each put of Text
// returns once its box has been answered, heartbeats show nothing. (A put
// that ends as a printed PDF: tests/service/browseractivex.)
#include "tests/interface/page/ShellPage.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace jx::test {
namespace {

// Answers every box of the library with OK, keeping its text.
class BoxAnswers {
public:
    BoxAnswers() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

const QString kPrintPage = QStringLiteral(R"(
    var printer = new ActiveXObject('JxInterFace.JxPrint');
    var puts = 0;
    function put(text) {
        printer.Text = text;
        return ++puts + '|' + printer.Text;
    }
)");

class PagePrint : public ShellPage {};

TEST_F(PagePrint, RefusedRequestsShowTheirBoxesAndHeartbeatsNothing) {
    BoxAnswers boxes;
    window_ = openPage(QStringLiteral("print.html"), kPrintPage);
    ASSERT_NE(window_, nullptr);
    const struct {
        const char* request;
        QStringList boxes;  // all boxes so far
    } cases[] = {
        {R"('')", {}},
        {R"('HEARTBEAT')", {}},
        {R"('{"rptid":"r1","command":"HeartBeat"}')", {}},
        {R"('{"rptid":"r1","command":"export"}')", {QStringLiteral("打印请求格式无效！请求命令无效！")}},
        {R"('{"command":"print"}')",
         {QStringLiteral("打印请求格式无效！请求命令无效！"), QStringLiteral("打印请求格式无效！未传递 rptid 参数")}},
    };
    int puts = 0;
    for (const auto& c : cases) {
        // The put returns after its box was answered; Text reads back empty.
        EXPECT_EQ(call(QStringLiteral("put(%1)").arg(QString::fromUtf8(c.request))), QStringLiteral("%1|").arg(++puts))
            << c.request;
        EXPECT_EQ(boxes.texts, c.boxes) << c.request;
    }
}

} // namespace
} // namespace jx::test
