#pragma once
// Generated data for a template: every data set the template names (data
// bands, views, its data-set list), with the fields its views and texts
// use, filled with numbered rows.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TFDMemTable;
class TfrxDBDataset;
class TfrxReport;

namespace jx::templatecheck {

class SampleData {
public:
    // Makes the data sets and adds them to the report's data-set list.
    SampleData(TfrxReport& report, int rows);
    ~SampleData();

    // The data sets made, by name.
    QStringList Names() const;

    // Data-set names and their fields as a template uses them.
    struct Use {
        QString dataSet;
        QStringList fields;
    };
    static std::vector<Use> UsesOf(const TfrxReport& report);

private:
    std::vector<std::unique_ptr<TFDMemTable>> FTables;
    std::vector<std::unique_ptr<TfrxDBDataset>> FDataSets;
};

} // namespace jx::templatecheck
