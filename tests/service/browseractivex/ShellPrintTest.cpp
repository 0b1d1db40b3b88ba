// A page of the web application in the browser shell window prints through
// the browser interface library: the put of Text returns once the print has
// been handed to CUPS.
#include "service/browser/ShellWebPage.h"
#include "service/config/NerovaIni.h"
#include "tests/platform/activex/LibraryFixtures.h"
#include "tests/platform/activex/TestPages.h"
#include "tests/service/browser/ShellFixture.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/PrintedOutput.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QWebEngineView>

namespace jx::test {
namespace {

using namespace jx::service;

class ShellPrint : public ShellFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterComLibrary(QStringLiteral(JX_INTERFACE_LIBRARY)));
        useFreePort();
    }
    TestPages pages_;
};

TEST_F(ShellPrint, PageSetsTextAndTheRequestEndsAsAPrintedPdf) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no default CUPS printer";
    const QString title = UniqueTitle(QStringLiteral("shellpage"));
    const QString text = QStringLiteral("页面打印 ") + title;
    const QByteArray request = QJsonDocument(QJsonArray{PrintRequestFor(text, title)}).toJson(QJsonDocument::Compact);
    pages_.add(QStringLiteral("print.html"), QStringLiteral(R"(<!DOCTYPE html><meta charset="utf-8"><script>
        var printer = new ActiveXObject('JxInterFace.JxPrint');
        printer.Text = %1[0];
        window.done = 'returned';
    </script>)").arg(QString::fromUtf8(request)));
    const QString page = pages_.url(QStringLiteral("print.html"));
    writeIni(kServerSection, kAddressKey, page);
    // A box of the library would hold the page: it is closed and reported.
    QString box;
    ModalAnswer<QMessageBox> answer([&](QMessageBox& shown) {
        box = shown.text();
        shown.accept();
    });
    const QDateTime since = QDateTime::currentDateTime();
    auto window = makeWindow({});
    ASSERT_TRUE(waitFor([&] { return window->WebBrowser1()->url() == QUrl(page) && !window->page()->isLoading(); }, 60000));
    EXPECT_EQ(runScript(*window->page(), QStringLiteral("window.done")).toString(), QStringLiteral("returned"));
    EXPECT_EQ(box, QString());
    const PrintedPdf pdf = WaitForPrintedPdfHolding({text}, since);
    EXPECT_TRUE(pdf.text.contains(text)) << pdf.text.toStdString();
    EXPECT_TRUE(boxTexts().empty());
    RemovePrintedPdfs(title);
}

} // namespace
} // namespace jx::test
