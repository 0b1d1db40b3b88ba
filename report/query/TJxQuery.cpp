#include "report/query/TJxQuery.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/JxReport.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxView.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/engine/designer/TfrxObjectCollection.h"
#include "report/engine/designer/TfrxPropertyEditor.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/exchange/PrintRequest.h"
#include "report/query/TjxSQLProperty.h"

#include <QLocale>
#include <QRegularExpression>
#include <mutex>

TJxQuery::TJxQuery(QObject* owner) : TfrxDataSet(owner) {}

TJxQuery::~TJxQuery() = default;

void TJxQuery::setSQL(const QStringList& lines) {
    // Lists of the same text are the same SQL, however their lines are cut.
    if (SQLText(FSQL) != SQLText(lines)) FSQL = lines;
}

QString TJxQuery::SQLText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

QStringList TJxQuery::SQLLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A closing line break ends the last line; it opens no empty one.
    if (lines.size() > 0 && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

QString TJxQuery::GetDescription() { return QStringLiteral("自定义数据集"); }

TJxReport* TJxQuery::document() const { return qobject_cast<TJxReport*>(Report()); }

void TJxQuery::OnChangeSQL(QObject*) {
    const QString sql = jx::exchange::trimControls(SQLText(FSQL));
    // Only a report document can run server SQL; in a plain engine report the
    // component stays a mere carrier of its text.
    if (TJxReport* report = document(); report && !sql.isEmpty()) {
        // The server's answer and a failure's box run the event loop: the
        // report, and this query with it, may be destroyed meanwhile.
        const QPointer<TJxQuery> self(this);
        try {
            const QString xml = report->GetSQLData(sql, Name());
            jx::engine::StillOpen(self);
            report->setDataXML(xml);
        } catch (const jx::engine::ReportClosed&) {
            throw;
        } catch (const std::exception& e) {
            // A box of the answer's own may have let the owner go.
            jx::engine::StillOpen(self);
            jx::desktop::showMessageBox(jx::messageOf(e), QStringLiteral("提示信息"), jx::desktop::Icon::Information);
            jx::engine::StillOpen(self);
        }
    }
    // The data tree shows the data sets as they now are, whatever happened above.
    if (TfrxReport* report = Report()) {
        if (jx::engine::TfrxDesignerForm* designer = report->Designer()) designer->UpdateDataTree();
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

    const QLocale locale;  // upper case as the user's locale has it
    const QString oldUpper = locale.toUpper(OldName);
    const auto repoint = [&](auto* object) {
        if (locale.toUpper(object->DataSetName()) != oldUpper) return;
        if (TfrxDataSet* listed = report->DataSets().Find(NewName)) object->SetDataSet(listed);
        object->SetDataSetName(NewName);
    };
    for (TfrxDataBand* band : report->AllObjectsOf<TfrxDataBand>()) repoint(band);
    for (TfrxView* view : report->AllObjectsOf<TfrxView>()) repoint(view);
}

void TJxQuery::Register() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        jx::engine::ClassRegistry::instance().registerClass<TJxQuery>();
        // Offered on the designer's object tool bar (picture 49); its SQL is
        // edited in the memo editor, never typed into the inspector.
        jx::engine::TfrxObjectCollection::instance().RegisterObject1(TJxQuery::staticMetaObject, QString(), QString(),
                                                                     0, 49);
        jx::engine::TfrxPropertyEditorCollection::instance().Register(
            QStringLiteral("TStrings"), TJxQuery::staticMetaObject, QStringLiteral("SQL"),
            [](QWidget* designer) { return std::make_unique<TjxSQLProperty>(designer); });
    });
}
