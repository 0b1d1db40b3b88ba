#pragma once
// A report's data-set list. Entries refer to data sets without owning them,
// are found by the UserName of their data set (ignoring the case of ASCII
// letters), and leave the list by themselves when their data set is destroyed.
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class TfrxDataSet;

class TfrxReportDataSets : public QObject {
    Q_OBJECT
public:
    TfrxReportDataSets();
    ~TfrxReportDataSets() override;

    int Count() const { return int(FEntries.size()); }
    // Throws for an index outside the list.
    TfrxDataSet* Items(int index) const;
    void Add(TfrxDataSet* dataSet);
    // Removes the entry; its data set is left alone.
    void Delete(int index);
    // Removes every entry of the data set.
    void Remove(TfrxDataSet* dataSet);
    void Clear() { FEntries.clear(); }
    int IndexOf(TfrxDataSet* dataSet) const;
    // The data set of the first entry of that user name, or null.
    TfrxDataSet* Find(const QString& userName) const;

private:
    void forget(QObject* destroyed);

    struct Entry {
        QPointer<TfrxDataSet> dataSet;
        const QObject* key;  // identity only, still comparable once the object is gone
    };
    std::vector<Entry> FEntries;
};
