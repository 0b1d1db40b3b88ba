// The report document's answers to its template's script: the platform
// functions and the print record.
#include "report/JxReport.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "report/exchange/PrintRequest.h"
#include "report/engine/data/AsciiCase.h"
#include "report/exchange/UrlEncoding.h"
#include "report/script/PlatformFunctions.h"

using jx::script::Value;

namespace {

QString argumentText(const QVector<Value>& params, int index) {
    return index < params.size() ? params[index].toString() : QString();
}

// A notice about the print count: a box, and the same text in the log.
void reportPrintCountFailure(const QString& text) {
    jx::desktop::showMessageBox(text, QStringLiteral("提示信息"), jx::desktop::Icon::Information);
    jx::log::PostLog(jx::log::Level::Warning, text);
}

} // namespace

Value TJxReport::DoUserFunction(const QString& MethodName, QVector<Value>& Params) {
    const auto is = [&](const char16_t* name) { return jx::data::sameTextAscii(MethodName, QStringView(name)); };
    if (is(u"GETPRNNO")) return getPrintedCount(argumentText(Params, 0), argumentText(Params, 1));
    if (is(u"SETID")) {
        fOnlyID = argumentText(Params, 0);
        fRPTID = argumentText(Params, 1);
        fRuleID = argumentText(Params, 2);
        return QString();
    }
    if (is(u"SETIMAGEPATH")) {
        fSetImagePath = jx::platformfunctions::cacheFolderText(argumentText(Params, 0));
        return QString();
    }
    return Value();
}

QString TJxReport::getPrintedCount(const QString& onlyid, const QString& rptid) {
    QString root;
    try {
        const QString url = fServicePath + QStringLiteral("&service=print.getPrintedCount&content=") +
                            jx::exchange::urlEncode(jx::platformfunctions::printCountBody(onlyid, rptid));
        root = Send(url, QString(), true);
    } catch (const DocumentClosed&) {
        throw;
    } catch (const std::exception& e) {
        reportPrintCountFailure(QStringLiteral("读取打印次数时出错！提示信息：") + jx::messageOf(e));
        return QString();
    }

    bool ok = false;
    const int count = root.toInt(&ok);
    if (!ok) {
        reportPrintCountFailure(QStringLiteral("读取打印次数时出错！提示信息：") +
                                QStringLiteral("'%1' is not a valid integer value").arg(root));
        return root;
    }
    // Counted in 64 bits: the largest count still gives the next number.
    return QString::number(qint64(count) + 1);
}

void TJxReport::DoPrintReport(TfrxReport*) {
    if (jx::exchange::trimControls(fOnlyID).isEmpty()) return;
    addPrinter();
}

void TJxReport::addPrinter() {
    try {
        const QString url = fServicePath + QStringLiteral("&service=print.addPrinter&content=") +
                            jx::exchange::urlEncode(jx::platformfunctions::printRecordBody(fOnlyID, fRPTID, fRuleID));
        Send(url, QString(), true);
    } catch (const DocumentClosed&) {
        throw;
    } catch (const std::exception& e) {
        // The print goes on; only the record is missing.
        reportPrintCountFailure(QStringLiteral("定义打印次数时出错！提示信息：") + jx::messageOf(e));
    }
}
