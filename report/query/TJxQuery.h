#pragma once
// The server SQL data set of templates: it holds no records of its own, only
// an SQL text. Applying the text runs it on the web server through the
// report document and turns the reply into the report's data sets, which
// bands and views then use by name.
#include "report/engine/TfrxDataSet.h"

#include <QString>
#include <QStringList>

class TJxReport;

class TJxQuery : public TfrxDataSet {
    Q_OBJECT
    Q_PROPERTY(QStringList SQL READ SQL WRITE setSQL)
public:
    Q_INVOKABLE explicit TJxQuery(QObject* owner = nullptr);
    ~TJxQuery() override;

    // The SQL text, one line per entry. Writing takes the new lines when the
    // whole text differs; it never applies them.
    const QStringList& SQL() const { return FSQL; }
    void setSQL(const QStringList& lines);

    // The SQL as one text, every line ended by "\r\n", and the lines of such
    // a text (any line break; a closing one opens no further line). The two
    // turn into each other without loss.
    static QString SQLText(const QStringList& lines);
    static QStringList SQLLines(const QString& text);

    static QString GetDescription();
    // The SQL is not run when a report starts.
    void BeforeStartReport() {}

    // Runs the trimmed SQL on the server and hands the reply to the report
    // document's data sets; failures are shown, not thrown. The open
    // designer's data tree follows in every case. Sender is not looked at.
    void OnChangeSQL(QObject* Sender);

    // A rename to another name drops the report's list entries of the old
    // name, applies the SQL again and re-points bands and views; UserName
    // always follows the name.
    void SetName(const QString& NewName) override;

    // Bands and views that use OldName now use NewName (either empty: Name),
    // and the data set listed under NewName when there is one.
    void RefreshDataSet(QString NewName, QString OldName);

    // Makes the class known to the engine's template reader and designer
    // (object tool bar, SQL editor); once per process.
    static void Register();

private:
    TJxReport* document() const;

    QStringList FSQL;
};
