#pragma once
// A report document that its owner window alone owns, as the request handlers
// leave it, beside the reference web server; the window goes while one of
// the document's modal windows, boxes or waits runs its event loop.
#include "platform/core/Exception.h"
#include "tests/report/actions/ReportServerFixture.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/support/ModalAnswer.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace jx::test {

// A box that runs while the window goes, as a real box's event loop lets it;
// the first box is answered with `answer`, later ones with OK.
class WindowGoesDuringBox : public jx::desktop::MessageBoxPresenter {
public:
    explicit WindowGoesDuringBox(std::function<void()> goes, jx::desktop::Answer answer = jx::desktop::Answer::Ok)
        : FGoes(std::move(goes)), FAnswer(answer) {}
    jx::desktop::Answer show(const jx::desktop::MessageBoxRequest& request) override {
        shown.push_back(request);
        if (FGoes) std::exchange(FGoes, nullptr)();
        return std::exchange(FAnswer, jx::desktop::Answer::Ok);
    }
    std::vector<jx::desktop::MessageBoxRequest> shown;

private:
    std::function<void()> FGoes;
    jx::desktop::Answer FAnswer;
};

// While it lives, the server holds its answer to the first request whose
// target holds `service` until the window has gone (`goes` runs in the event
// loop once the request is in), or a generous limit has passed.
class ServerHoldsUntilTheWindowGoes {
public:
    ServerHoldsUntilTheWindowGoes(tools::ReferenceWebServer& server, const char* service, std::function<void()> goes)
        : FServer(server) {
        FServer.setRequestObserver([this, service](const tools::ReceivedRequest& request) {
            if (FAsked || request.target.find(service) == std::string::npos) return;
            FAsked = true;
            for (int i = 0; i < 3000 && !FGone; ++i) QThread::msleep(10);
        });
        FGoes.setInterval(5);
        QObject::connect(&FGoes, &QTimer::timeout, [this, goes = std::move(goes)] {
            if (!FAsked) return;
            FGoes.stop();
            goes();
            FGone = true;
        });
        FGoes.start();
    }
    ~ServerHoldsUntilTheWindowGoes() { FServer.setRequestObserver(nullptr); }
    ServerHoldsUntilTheWindowGoes(const ServerHoldsUntilTheWindowGoes&) = delete;
    ServerHoldsUntilTheWindowGoes& operator=(const ServerHoldsUntilTheWindowGoes&) = delete;

    bool windowWent() const { return FGone; }

private:
    tools::ReferenceWebServer& FServer;
    std::atomic<bool> FAsked{false}, FGone{false};
    QTimer FGoes;
};

inline bool closedMessage(const QString& text) { return text.contains(QStringLiteral("报表文档已关闭")); }

} // namespace jx::test

class OwnerGoneTest : public jx::test::ReportServerFixture {
protected:
    using Json = jx::test::Json;
    using TemplateBuilder = jx::test::TemplateBuilder;

    void SetUp() override {
        ReportServerFixture::SetUp();
        // The window alone owns the document, as the request handlers leave it.
        report.reset();
        document = new TJxReport(owner.get());
    }

    // The print job takes the title as its name.
    void load(const QByteArray& templateText, const QString& title) {
        Json request = printRequest(templateText);
        request["rptname"] = title.toStdString();
        document->setSchemaStr(QByteArray());
        document->setDataJSON(text(request));
        server->clearRequests();
    }

    TemplateBuilder& ordersTemplate(const QString& memoText) {
        tpl.report.ScriptText = QStringLiteral("begin\n  SetID('XS1', 'r1', 'g1');\nend.");
        tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select billno from orders where id = 1")});
        tpl.memo(tpl.band(QStringLiteral("MasterData1"), QStringLiteral("orders")), QStringLiteral("Memo1"),
                 QStringLiteral("orders"), QString(), memoText);
        return tpl;
    }

    // The owner window goes. A document that an action holds is closed and
    // stays until the action has unwound; it goes then (see the tests).
    void windowGoes() {
        owner.reset();
        ASSERT_TRUE(document.isNull() || document->Closed());
    }

    // Runs the action; answers the message of its failure (empty when none).
    QString runAction(void (TJxReport::*action)()) {
        try {
            (document.data()->*action)();
        } catch (const jx::Exception& e) {
            return e.message();
        }
        return QString();
    }

    // Runs the action; the server holds its answer to the first request
    // whose target holds `service` until the window has gone there (or a
    // generous limit has passed). Answers the action's failure as runAction.
    QString runWhileTheServerHolds(const char* service, void (TJxReport::*action)(), bool& windowWent) {
        const jx::test::ServerHoldsUntilTheWindowGoes hold(*server, service, [this] { windowGoes(); });
        const QString failure = runAction(action);
        windowWent = hold.windowWent();
        return failure;
    }

    template <typename D>
    void watch(std::function<void(D&)> inside) {
        watches.push_back(std::make_shared<jx::test::ModalAnswer<D>>(std::move(inside)));
    }

    TemplateBuilder tpl;
    QPointer<TJxReport> document;
    std::vector<std::shared_ptr<void>> watches;
};
