#include "report/query/TJxQuery.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/JxReport.h"
#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxView.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/exchange/PrintRequest.h"

#include <mutex>

TJxQuery::TJxQuery(QObject* owner) : TfrxDataSet(owner) {}

TJxQuery::~TJxQuery() = default;

void TJxQuery::setSQL(const QStringList& lines) {
    if (FSQL != lines) FSQL = lines;
}

QString TJxQuery::GetDescription() { return QStringLiteral("自定义数据集"); }

TJxReport* TJxQuery::document() const { return qobject_cast<TJxReport*>(Report()); }

void TJxQuery::OnChangeSQL(QObject*) {
    const QString sql = jx::exchange::trimControls(FSQL.join(QStringLiteral("\r\n")));
    // Only a report document can run server SQL; in a plain engine report the
    // component stays a mere carrier of its text.
    if (TJxReport* report = document(); report && !sql.isEmpty()) {
        try {
            report->setDataXML(report->GetSQLData(sql, Name()));
        } catch (const std::exception& e) {
            jx::desktop::showMessageBox(jx::messageOf(e), QStringLiteral("提示信息"), jx::desktop::Icon::Information);
        }
    }
}

void TJxQuery::SetName(const QString& NewName) {
    const QString oldName = Name();
    TfrxDataSet::SetName(NewName);
    if (!jx::exchange::trimControls(oldName).isEmpty() && oldName != NewName) {
        if (TfrxReport* report = Report()) {
            TfrxReportDataSets& list = report->DataSets();
            for (int i = list.Count() - 1; i >= 0; --i) {
                if (i >= list.Count()) continue;
                const TfrxDataSet* listed = list.Items(i);
                if (listed && jx::data::sameTextAscii(listed->UserName(), oldName)) list.Delete(i);
            }
        }
        OnChangeSQL(nullptr);
        RefreshDataSet(NewName, oldName);
    }
    setUserName(Name());
}

void TJxQuery::RefreshDataSet(QString NewName, QString OldName) {
    if (NewName.isEmpty()) NewName = Name();
    if (OldName.isEmpty()) OldName = Name();
    TfrxReport* report = Report();
    if (!report) return;

    const QString oldUpper = OldName.toUpper();
    const auto repoint = [&](auto* object) {
        if (object->DataSetName().toUpper() != oldUpper) return;
        if (TfrxDataSet* listed = report->DataSets().Find(NewName)) object->SetDataSet(listed);
        object->SetDataSetName(NewName);
    };
    for (TfrxDataBand* band : report->AllObjectsOf<TfrxDataBand>()) repoint(band);
    for (TfrxView* view : report->AllObjectsOf<TfrxView>()) repoint(view);
}

void TJxQuery::Register() {
    static std::once_flag registered;
    std::call_once(registered, [] { jx::engine::ClassRegistry::instance().registerClass<TJxQuery>(); });
}
