// Server SQL of the report document: bracketed expressions filled in from the
// report's script, the SQL run by the web server.
#include "report/JxReport.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "report/sql/BracketExpressions.h"
#include "report/sql/EncodeSQL.h"

QString TJxReport::CalcSQL(const QString& AText) {
    ScriptLanguage = QStringLiteral("PascalScript");
    return jx::sql::replaceBracketExpressions(
        AText, [this](const QString& expression) { return evaluateSQLExpression(expression); });
}

QString TJxReport::evaluateSQLExpression(const QString& expression) { return Calc(expression).toString(); }

QString TJxReport::GetSQLData(const QString& fSQL, const QString&) {
    if (fSQL.isEmpty()) return QString();
    try {
        const QString text = CalcSQL(fSQL);
        const QString url = FHost + FContextPath + QStringLiteral("/formservice?service=db.openDatasetfromSQL");
        return Send(url, jx::EncodeSQL(text), false);
    } catch (const DocumentClosed&) {
        throw;
    } catch (const std::exception& e) {
        const QString message = jx::messageOf(e);
        jx::desktop::showMessageBox(QStringLiteral("提示信息：") + message, QStringLiteral("系统运行提示"),
                                    jx::desktop::Icon::Information);
        jx::log::PostLog(jx::log::Level::Message, message);
        return QString();
    }
}
