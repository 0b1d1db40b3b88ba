#include "interface/print/JxPrint.h"

#include "interface/print/JxPrintTexts.h"
#include "platform/desktop/MessageBox.h"
#include "report/JxReport.h"
#include "report/engine/TfrxDesigner.h"
#include "report/exchange/PrintRequest.h"

#include <QWidget>
#include <memory>

namespace jx::jxinterface {

namespace {

QString foldAsciiLower(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

void showNotice(const QString& text) {
    desktop::showMessageBox(text, kNoticeCaption, desktop::Icon::Information, desktop::Buttons::Ok);
}

enum class Action { Preview, Print, Design };

// One report action: an owner form never shown owns a designer component
// and the report document; they go in the order report document, designer,
// form, also when the action fails, before the failure is shown.
void runAction(Action action, const QString& prefix, const QString& request) {
    QString failure;
    try {
        auto form = std::make_unique<QWidget>();
        auto designer = std::make_unique<TfrxDesigner>(form.get());
        auto report = std::make_unique<TJxReport>(form.get());
        report->setSchemaStr(QByteArray());
        report->setDataJSON(request);
        switch (action) {
        case Action::Preview: report->previewSchema(); break;
        case Action::Print: report->printSchema(); break;
        case Action::Design: report->designSchema(); break;
        }
        return;
    } catch (const std::exception& e) {
        failure = messageOf(e);
    } catch (...) {
        failure = systemErrorText(E_UNEXPECTED);
    }
    showNotice(prefix + failure);
}

} // namespace

HRESULT TJxPrint::Get_Text(BSTR* Value) {
    if (!Value) return E_POINTER;
    return Guard([&] { *Value = SysAllocString(QStringView()); });
}

HRESULT TJxPrint::Set_Text(BSTR Value) {
    return Guard([&] { HandleRequest(toQString(Value)); });
}

QString TJxPrint::ReadRequiredParam(const RequestJson& json, const QString& name) {
    const std::string key = name.toStdString();
    const RequestJson* member = exchange::findMember(json, {key.c_str()});
    if (!member) throw jx::Exception(QStringLiteral("未传递 ") + name + QStringLiteral(" 参数"));
    const QString value = exchange::jsonText(*member);
    if (value.isEmpty()) throw jx::Exception(QStringLiteral("未传递有效的 ") + name + QStringLiteral(" 参数"));
    return value;
}

void TJxPrint::HandleRequest(const QString& text) {
    if (text.isEmpty()) return;
    if (foldAsciiLower(text) == kHeartbeatWord) return;
    try {
        QString rptid, command;
        {
            // The parsed request lives only while its two members are read.
            const RequestJson json = ParsePrintRequest(text);
            rptid = ReadRequiredParam(json, QStringLiteral("rptid"));
            command = ReadRequiredParam(json, QStringLiteral("command"));
        }
        const QString request = text;
        command = foldAsciiLower(command);
        if (command == kPreviewCommand)
            RunPreview(rptid, request);
        else if (command == kPrintCommand)
            RunPrint(rptid, request);
        else if (command == kDesignCommand)
            RunDesign(rptid, request);
        else if (command == kHeartbeatWord)
            return;
        else
            throw jx::Exception(kInvalidCommandMessage);
    } catch (const std::exception& e) {
        showNotice(kRequestFailedPrefix + messageOf(e));
    }
}

void TJxPrint::RunPreview(const QString&, const QString& request) { runAction(Action::Preview, kPreviewFailedPrefix, request); }
void TJxPrint::RunPrint(const QString&, const QString& request) { runAction(Action::Print, kPrintFailedPrefix, request); }
void TJxPrint::RunDesign(const QString&, const QString& request) { runAction(Action::Design, kDesignFailedPrefix, request); }

} // namespace jx::jxinterface
