#include "SampleRequest.h"

#include "report/TemplateText.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"

#include <QBuffer>
#include <memory>
#include <nlohmann/json.hpp>

namespace jx::bench {

namespace {

template <typename T>
T* place(TfrxComponent* parent, const QString& name) {
    auto object = std::make_unique<T>();
    object->SetParent(parent);
    T* placed = object.release();  // owned by its parent
    placed->SetName(name);
    return placed;
}

QByteArray goodsTemplate(const QString& token) {
    QObject owner;
    TfrxReport report(&owner);
    report.NewReport();
    auto* page = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    auto* band = place<TfrxMasterData>(page, QStringLiteral("MasterData1"));
    band->SetDataSetName(QStringLiteral("goods"));
    band->SetBounds(0, 10, 190, 6);
    // Fields are presented under their display labels.
    const char* fields[] = {"编码", "名称", "单价"};
    for (int i = 0; i < 3; ++i) {
        auto* memo = place<TfrxMemoView>(band, QStringLiteral("Memo%1").arg(i + 1));
        memo->SetDataSetName(QStringLiteral("goods"));
        memo->SetText((i == 0 ? token + QLatin1Char(' ') : QString()) +
                      QStringLiteral("[goods.\"%1\"]").arg(QString::fromUtf8(fields[i])));
        memo->SetBounds(i * 60, 0, 58, 6);
    }
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    report.SaveToStream(stream);
    return TemplateText::encode(stream.data());
}

std::string goodsXml(int rows) {
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
                      R"(<f id="code" dt="varchar" sz="10" cp="编码"/><f id="name" dt="varchar" sz="40" cp="名称"/>)"
                      R"(<f id="price" dt="decimal" sz="12" cp="单价"/></fields>)";
    for (int i = 1; i <= rows; ++i)
        xml += "<tr><td>G" + std::to_string(1000 + i) + "</td><td>商品" + std::to_string(i) + "</td><td>" +
               std::to_string(i) + ".50</td></tr>";
    return xml + "</dataset></root>";
}

} // namespace

QString sampleRequest(const char* command, int rows, const QString& token) {
    nlohmann::ordered_json r = nlohmann::ordered_json::object();
    r["rptid"] = "bench";
    r["command"] = command;
    r["rptname"] = "商品清单";
    r["entity"] = goodsTemplate(token).toStdString();
    r["format"] = goodsXml(rows);
    r["servicepath"] = "http://127.0.0.1:9/jx/formservice?from=print";
    r["imagepath"] = "http://127.0.0.1:9/jx/pictures/";
    r["serviceParameters"]["host"] = "http://127.0.0.1:9";
    r["serviceParameters"]["contextpath"] = "/jx";
    r["serviceParameters"]["parameters"] = nlohmann::ordered_json::array();
    r["serviceParameters"]["headers"] = nlohmann::ordered_json::array();
    return QString::fromStdString(r.dump());
}

} // namespace jx::bench
