// Scan shows the scan dialog modally: OK after a scan (SANE's test backend)
// fires OnScan with the saved file, Cancel fires nothing.
#include "interface/JxInterFace_TLB.h"
#include "interface/scan/TFScanImage.h"
#include "platform/com/ComObject.h"
#include "platform/scan/ScanSource.h"
#include "tests/interface/InProcessServer.h"
#include "tests/interface/websocket/PageSink.h"
#include "tests/platform/scan/SaneTestBackend.h"
#include "tests/support/ModalAnswer.h"

#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace jx::com;
using namespace jx::jxinterface;

namespace {

class WebSocketScan : public ::testing::Test {
protected:
    void SetUp() override {
        socket_ = server_.create<IJxWebSocket>(CLASS_JxWebSocket, IID_IJxWebSocket);
        ASSERT_TRUE(socket_);
        sink_ = ComObject<IDispatch>::make<jx::test::PageSink>();
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(socket_.query<IConnectionPointContainer>(IID_IConnectionPointContainer)
                      ->FindConnectionPoint(DIID_JxWebSocketEvent, point.out()),
                  S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink_.get()), &cookie), S_OK);
    }

    jx::testing::SaneTestBackend sane_;
    jx::test::InProcessServer server_;
    ComPtr<IJxWebSocket> socket_;
    ComPtr<jx::test::PageSink> sink_;
};

TEST_F(WebSocketScan, CancelFiresNothing) {
    jx::test::ModalAnswer<TFScanImage> cancel([](TFScanImage& dialog) { dialog.reject(); });
    EXPECT_EQ(socket_->Scan(), S_OK);
    EXPECT_EQ(cancel.answered(), 1);
    EXPECT_TRUE(sink_->events.empty());
}

TEST_F(WebSocketScan, OkAfterAScanFiresOnScanWithTheSavedFile) {
    QString saved;
    bool scanned = false;
    jx::test::ModalAnswer<TFScanImage> ok([&](TFScanImage& dialog) {
        auto* scan = dialog.findChild<QPushButton*>(QStringLiteral("Button2"));
        auto* okButton = dialog.findChild<QPushButton*>(QStringLiteral("Button3"));
        ASSERT_TRUE(scan && okButton);
        scan->click();
        scanned = jx::testing::WaitFor([&] { return dialog.source().optionsDialog() != nullptr; });
        if (scanned) {
            dialog.source().optionsDialog()->accept();
            scanned = jx::testing::WaitFor([&] { return okButton->isEnabled() && !dialog.source().busy(); });
        }
        saved = dialog.FileName();
        if (scanned) okButton->click();
        else dialog.reject();
    });
    EXPECT_EQ(socket_->Scan(), S_OK);
    ASSERT_TRUE(scanned);
    ASSERT_EQ(sink_->events.size(), 1u);
    EXPECT_EQ(sink_->events[0].id, DISPID_JxWebSocketEvent_OnScan);
    EXPECT_EQ(sink_->events[0].text, saved);
    EXPECT_TRUE(QFileInfo(saved).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
}

} // namespace
