#include "tests/platform/activex/LibraryFixtures.h"

#include "platform/com/Unknown.h"
#include "report/TemplateText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>

namespace jx::test {

bool RegisterComLibrary(const QString& libraryFile) {
    QLibrary library(libraryFile);
    const auto registerServer = reinterpret_cast<com::DllRegisterServerFn>(library.resolve("DllRegisterServer"));
    // The library stays loaded: the process's COM runtime finds it loaded.
    return registerServer && registerServer() == com::S_OK;
}

QString PrintRequestFor(const QString& text, const QString& title) {
    const QString templateXml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<TfrxReport>
  <TfrxDataPage Name="Data"/>
  <TfrxReportPage Name="Page1">
    <TfrxReportTitle Name="ReportTitle1" Height="50">
      <TfrxMemoView Name="Memo1" Width="700" Height="40" Font.Size="16" Text="%1"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>
)").arg(text.toHtmlEscaped());
    const QJsonObject request{
        {QStringLiteral("rptid"), QStringLiteral("activex-print")},
        {QStringLiteral("command"), QStringLiteral("print")},
        {QStringLiteral("rptname"), title},
        {QStringLiteral("entity"), QString::fromLatin1(TemplateText::encode(templateXml.toUtf8()))},
        {QStringLiteral("format"), QString()},
        {QStringLiteral("servicepath"), QStringLiteral("http://127.0.0.1:9/jx/formservice?from=print")},
        {QStringLiteral("imagepath"), QStringLiteral("http://127.0.0.1:9/jx/pictures/")},
        {QStringLiteral("serviceParameters"),
         QJsonObject{{QStringLiteral("host"), QStringLiteral("http://127.0.0.1:9")},
                     {QStringLiteral("contextpath"), QStringLiteral("/jx")},
                     {QStringLiteral("parameters"), QJsonArray()},
                     {QStringLiteral("headers"), QJsonArray()}}},
    };
    return QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

} // namespace jx::test
