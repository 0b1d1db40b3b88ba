#pragma once
// The engine's report component. It grows with the engine; report documents
// derive from it.
#include "report/engine/data/TfrxReportDataSets.h"

#include <QObject>
#include <QString>

class QIODevice;

class TfrxReport : public QObject {
    Q_OBJECT
public:
    explicit TfrxReport(QObject* owner);
    ~TfrxReport() override;

    // Writes the template (with child objects, without default values).
    virtual void SaveToStream(QIODevice& stream) const;

    QString ScriptLanguage;

    // The data sets the report can use, found by user name.
    TfrxReportDataSets& DataSets() { return FDataSets; }
    const TfrxReportDataSets& DataSets() const { return FDataSets; }

private:
    TfrxReportDataSets FDataSets;
};
