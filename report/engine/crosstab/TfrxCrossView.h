#pragma once
// Cross tables: values collected under row and column keys, printed as a
// table with row and column headers (one column or row per level), the
// totals of each level's groups and the grand totals, each cell summed by
// its cell level's function. The look of every part comes from the memos
// the template keeps in Memos. TfrxCrossView is filled by the script
// (AddValue in the view's OnBeforePrint); TfrxDBCrossView by the records of
// its data set (RowFields, ColumnFields, CellFields). While a report is
// prepared the table is laid out where the view stands and goes on over as
// many pages as it needs.
#include "report/engine/TfrxView.h"
#include "report/engine/crosstab/CrossGrid.h"
#include "report/engine/crosstab/CrossMatrix.h"
#include "report/engine/crosstab/CrossMemos.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <optional>

class TfrxCustomCrossView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(int RowLevels READ RowLevels WRITE SetRowLevels)
    Q_PROPERTY(int ColumnLevels READ ColumnLevels WRITE SetColumnLevels)
    Q_PROPERTY(int CellLevels READ CellLevels WRITE SetCellLevels)
    Q_PROPERTY(bool AutoSize MEMBER AutoSize)
    Q_PROPERTY(bool Border MEMBER Border)
    Q_PROPERTY(bool DownThenAcross MEMBER DownThenAcross)
    Q_PROPERTY(bool PlainCells MEMBER PlainCells)
    Q_PROPERTY(bool RepeatHeaders MEMBER RepeatHeaders)
    Q_PROPERTY(bool ShowColumnHeader MEMBER ShowColumnHeader)
    Q_PROPERTY(bool ShowColumnTotal MEMBER ShowColumnTotal)
    Q_PROPERTY(bool ShowRowHeader MEMBER ShowRowHeader)
    Q_PROPERTY(bool ShowRowTotal MEMBER ShowRowTotal)
    Q_PROPERTY(bool ShowTitle MEMBER ShowTitle)
    Q_PROPERTY(bool ShowCorner MEMBER ShowCorner)
    Q_PROPERTY(int MinWidth MEMBER MinWidth)
    Q_PROPERTY(int MaxWidth MEMBER MaxWidth)
    Q_PROPERTY(double AddWidth MEMBER AddWidth)
    Q_PROPERTY(double AddHeight MEMBER AddHeight)
    Q_PROPERTY(bool JoinEqualCells MEMBER JoinEqualCells)
    Q_PROPERTY(bool KeepTogether MEMBER KeepTogether)
    Q_PROPERTY(QString NextCross MEMBER NextCross)
    Q_PROPERTY(double NextCrossGap MEMBER NextCrossGap)
    Q_PROPERTY(QByteArray Memos READ Memos WRITE SetMemos)
    Q_PROPERTY(QString OnPrintCell MEMBER OnPrintCell)
    Q_PROPERTY(QString OnPrintColumnHeader MEMBER OnPrintColumnHeader)
    Q_PROPERTY(QString OnPrintRowHeader MEMBER OnPrintRowHeader)
    Q_PROPERTY(QString OnCalcWidth MEMBER OnCalcWidth)
    Q_PROPERTY(QString OnCalcHeight MEMBER OnCalcHeight)
public:
    explicit TfrxCustomCrossView(QObject* owner = nullptr);
    ~TfrxCustomCrossView() override;

    int RowLevels() const { return FRowLevels; }
    void SetRowLevels(int levels);
    int ColumnLevels() const { return FColumnLevels; }
    void SetColumnLevels(int levels);
    int CellLevels() const { return FCellLevels; }
    void SetCellLevels(int levels);

    // The memo document as the template holds it.
    QByteArray Memos() const { return FMemosDocument; }
    void SetMemos(const QByteArray& document);

    // The memos of the parts, completed for the levels; changes made to
    // them are written back to Memos by StoreMemos.
    jx::engine::CrossMemos& PartMemos();
    const jx::engine::CrossMemos& PartMemos() const;
    void StoreMemos();

    // Adds values under row and column keys (one value per level); cells
    // likewise, one value per cell level: Cross1.AddValue([a], [b], [1]).
    Q_INVOKABLE void AddValue(const QVariantList& rows, const QVariantList& columns, const QVariantList& cells);
    // Empties the collected values.
    Q_INVOKABLE void BeginMatrix();
    Q_INVOKABLE void ClearMatrix() { BeginMatrix(); }
    // Keys collected so far on each axis.
    Q_INVOKABLE int RowCount() const { return FMatrix.Rows().Count(); }
    Q_INVOKABLE int ColCount() const { return FMatrix.Columns().Count(); }

    const jx::engine::CrossMatrix& Matrix() const { return FMatrix; }
    jx::engine::CrossOptions Options() const;
    // The designer's picture of the table: a sample line of each axis.
    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;
    // The table of the collected values, measured with `measurer`.
    jx::engine::CrossGrid LayOut(const jx::engine::TextMeasurer& measurer);

    bool AutoSize = true;
    bool Border = true;
    // A table too wide and too tall for a page: all rows of the first
    // columns down the pages first, then the next columns (else across first).
    bool DownThenAcross = true;
    // Several cell levels side by side under a caption row (else one below
    // another beside a caption column).
    bool PlainCells = false;
    bool RepeatHeaders = true;
    bool ShowColumnHeader = true;
    bool ShowColumnTotal = true;
    bool ShowRowHeader = true;
    bool ShowRowTotal = true;
    bool ShowTitle = true;
    bool ShowCorner = true;
    // Limits of AutoSize column widths, in screen pixels.
    int MinWidth = 0;
    int MaxWidth = 200;
    // Room added to each column and row AutoSize measures, in screen pixels.
    double AddWidth = 0;
    double AddHeight = 0;
    // Equal neighbouring cells print as one.
    bool JoinEqualCells = false;
    // A table that fits on a page but not in what is left of this one
    // starts on the next page.
    bool KeepTogether = false;
    // The table printed beside this one, to its right, NextCrossGap screen
    // pixels apart: a table of the same band, by name.
    QString NextCross;
    double NextCrossGap = 0;
    // That table, or null when the name finds none on this band.
    TfrxCustomCrossView* NextCrossView() const;
    // Script procedures called for each cell as it is laid out
    // (Memo: TfrxMemoView; RowIndex, ColumnIndex, CellIndex: Integer;
    // RowValues, ColumnValues, Value: Variant) and for each header
    // (Memo: TfrxMemoView; HeaderIndexes, HeaderValues, Value: Variant);
    // what they change on the memo is what prints.
    QString OnPrintCell;
    QString OnPrintColumnHeader;
    QString OnPrintRowHeader;
    // Script procedures that size each column and each row once the table
    // is measured (ColumnIndex: Integer; ColumnValues: Variant; var Width:
    // Extended) and (RowIndex: Integer; RowValues: Variant; var Height:
    // Extended), sizes in mm as the script's other sizes.
    QString OnCalcWidth;
    QString OnCalcHeight;

protected:
    // Names of the fields of each axis, for default captions.
    virtual QStringList FieldsOf(int axis) const;
    jx::engine::CrossMatrix FMatrix;

private:
    void LevelsChanged();
    // Runs a size event: `procedure` gets the line, its keys and `size`,
    // which it may change.
    void CalcSize(const QString& procedure, int line, const QVariantList& keys, double& size);
    int FRowLevels = 1;
    int FColumnLevels = 1;
    int FCellLevels = 1;
    QByteArray FMemosDocument;
    mutable std::optional<jx::engine::CrossMemos> FMemos;
};

// Filled by the script: AddValue in the view's OnBeforePrint.
class TfrxCrossView : public TfrxCustomCrossView {
    Q_OBJECT
    Q_PROPERTY(bool ClearBeforePrint MEMBER ClearBeforePrint)
public:
    using TfrxCustomCrossView::TfrxCustomCrossView;
    // Empties the values before each print, so that the script fills the
    // table anew.
    bool ClearBeforePrint = true;
    void BeforePrint() override;
};

// Filled from the records of its data set: the values of RowFields and
// ColumnFields make the keys, those of CellFields the cells.
class TfrxDBCrossView : public TfrxCustomCrossView {
    Q_OBJECT
    Q_PROPERTY(QStringList RowFields MEMBER RowFields)
    Q_PROPERTY(QStringList ColumnFields MEMBER ColumnFields)
    Q_PROPERTY(QStringList CellFields MEMBER CellFields)
public:
    using TfrxCustomCrossView::TfrxCustomCrossView;
    QStringList RowFields;
    QStringList ColumnFields;
    QStringList CellFields;
    // Reads every record of the data set into the table.
    void GetData() override;

protected:
    QStringList FieldsOf(int axis) const override;
};
