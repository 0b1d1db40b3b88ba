// The whole road of a page's print: the library registered, the class found
// by its ProgID, the object made by the runtime, Text put by name, and the
// report printed on the CUPS PDF queue.
#include "tests/interface/LoadedLibrary.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/support/PrintedOutput.h"
#include "tools/webserver/ReferenceWebServer.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace jx;
using namespace jx::com;
using namespace jx::test;

namespace {

TEST(PrintThroughRegistry, PutOfTextPrintsOnTheDefaultQueue) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no default CUPS printer";
    RegistrySandbox sandbox;
    ASSERT_EQ(interfaceLibrary().DllRegisterServer(), S_OK);

    QTemporaryDir dir;
    const std::filesystem::path examples = qEnvironmentVariable("JX_SOURCE_DIR").toStdString() + "/examples";
    tools::ReferenceWebServer web(tools::ReferenceWebServer::exampleOptions(examples, dir.filePath("state").toStdString()));
    web.start();

    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    TemplateBuilder tpl;
    auto* band = tpl.band(QStringLiteral("MasterData1"), QStringLiteral("goods"));
    tpl.memo(band, QStringLiteral("Memo1"), QStringLiteral("goods"), QString(), token + QStringLiteral(" [goods.\"名称\"]"));
    nlohmann::ordered_json request = {
        {"rptid", "r1"},
        {"command", "print"},
        {"rptname", "商品清单"},
        {"entity", tpl.text().toStdString()},
        {"format", R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
                   R"(<f id="name" dt="varchar" sz="40" cp="名称"/></fields><tr><td>GOODS-1</td></tr>)"
                   R"(<tr><td>GOODS-2</td></tr></dataset></root>)"},
        {"servicepath", web.servicePath()},
        {"imagepath", web.pictureBase()},
        {"serviceParameters",
         {{"host", web.host()}, {"contextpath", web.contextPath()}, {"parameters", nlohmann::ordered_json::array()},
          {"headers", nlohmann::ordered_json::array()}}}};

    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"JxInterFace.JxPrint", &clsid), S_OK);
    ComPtr<IDispatch> print;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, print.outVoid()), S_OK);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"TEXT")};
    DISPID text = 0;
    ASSERT_EQ(print->GetIDsOfNames(IID_NULL, names, 1, 0, &text), S_OK);

    const QDateTime started = QDateTime::currentDateTime();
    Variant value = Variant::fromString(QString::fromStdString(request.dump()));
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{value.get(), &named, 1, 1};
    EXCEPINFO excep{};
    ASSERT_EQ(print->Invoke(text, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, &excep, nullptr), S_OK);

    const PrintedPdf printed = WaitForPrintedPdfHolding({token, QStringLiteral("GOODS-1"), QStringLiteral("GOODS-2")}, started);
    EXPECT_TRUE(printed.text.contains(token)) << printed.text.toStdString();
    EXPECT_TRUE(printed.text.contains(QStringLiteral("GOODS-2"))) << printed.text.toStdString();
    print.reset();
    ASSERT_EQ(interfaceLibrary().DllUnregisterServer(), S_OK);
}

} // namespace
