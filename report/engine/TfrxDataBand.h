#pragma once
// A band output once per record of its data set (master and detail data).
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxTypes.h"

#include <QPointer>
#include <memory>

class TfrxUserDataSet;

class TfrxDataBand : public TfrxBand {
    Q_OBJECT
    Q_PROPERTY(QString DataSetName READ DataSetName WRITE SetDataSetName)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(QString Filter MEMBER Filter)
    Q_PROPERTY(frx::TfrxAppendBlankCells AppendBlankCells MEMBER AppendBlankCells)
    Q_PROPERTY(int Columns MEMBER Columns)
    Q_PROPERTY(double ColumnWidth MEMBER ColumnWidth)
    Q_PROPERTY(double ColumnGap MEMBER ColumnGap)
    Q_PROPERTY(bool PrintIfDetailEmpty MEMBER PrintIfDetailEmpty)
    Q_PROPERTY(bool KeepTogether MEMBER KeepTogether)
    Q_PROPERTY(bool KeepHeader MEMBER KeepHeader)
    Q_PROPERTY(bool KeepFooter MEMBER KeepFooter)
    Q_PROPERTY(bool FooterAfterEach MEMBER FooterAfterEach)
    Q_PROPERTY(QString OnMasterDetail MEMBER OnMasterDetail)
public:
    explicit TfrxDataBand(QObject* owner = nullptr);
    ~TfrxDataBand() override;

    // The records the band walks. Setting it also sets DataSetName to the
    // data set's UserName; templates store only the name, which the report
    // binds again to its data sets (TfrxReport::BindDataSets).
    TfrxDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TfrxDataSet* dataSet);
    QString DataSetName() const { return FDataSetName; }
    // Only the name; the bound data set stays until the report binds again.
    void SetDataSetName(const QString& name) { FDataSetName = name; }

    // The most rows the band outputs (0: no limit). Also the number of rows
    // of the band's counter data set.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int count);

    // Blank rows after the records (abcByRecordCount: up to RowCount;
    // abcByFreeSpace: while the page has room above the footers).
    frx::TfrxAppendBlankCells AppendBlankCells = frx::abcNone;
    // True once the band has appended blank rows after its data; its
    // data-field memo views then print empty. Never stored.
    bool BlankCells = false;

    QString Filter;
    // Side-by-side columns: rows go across, then down. ColumnWidth 0 shares
    // the band's width out.
    int Columns = 0;
    double ColumnWidth = 0;
    double ColumnGap = 0;
    bool PrintIfDetailEmpty = false;
    // Keep on one page: each row with its child and detail bands, the
    // header with the first row, the last row with the footers.
    bool KeepTogether = false;
    bool KeepHeader = false;
    bool KeepFooter = false;
    // The footer follows every row, not only the last.
    bool FooterAfterEach = false;
    QString OnMasterDetail;

    // Line counters of a run: within the current group, and through the
    // band's whole loop.
    int FLineN = 0;
    int FLineThrough = 0;

    // The band's counter data set: it yields exactly RangeEndCount rows
    // (RangeEnd reCount), which RowCount sets.
    TfrxUserDataSet* VirtualDataSet() const { return FVirtualDataSet.get(); }

private:
    QPointer<TfrxDataSet> FDataSet;
    QString FDataSetName;
    int FRowCount = 0;
    std::unique_ptr<TfrxUserDataSet> FVirtualDataSet;
};
