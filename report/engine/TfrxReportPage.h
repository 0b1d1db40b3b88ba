#pragma once
// A printed page of the report: paper, margins and the bands on it. All
// measures are in millimetres.
#include "report/engine/TfrxPage.h"
#include "report/engine/TfrxTypes.h"

#include <QStringList>

class TfrxReportPage : public TfrxPage {
    Q_OBJECT
    // PaperSize and Orientation come before the measures they set, so that a
    // template applied in order ends with the stored measures.
    Q_PROPERTY(int PaperSize READ PaperSize WRITE SetPaperSize)
    Q_PROPERTY(frx::TPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(double PaperWidth MEMBER PaperWidth)
    Q_PROPERTY(double PaperHeight MEMBER PaperHeight)
    Q_PROPERTY(double LeftMargin MEMBER LeftMargin)
    Q_PROPERTY(double RightMargin MEMBER RightMargin)
    Q_PROPERTY(double TopMargin MEMBER TopMargin)
    Q_PROPERTY(double BottomMargin MEMBER BottomMargin)
    Q_PROPERTY(int Columns MEMBER Columns)
    Q_PROPERTY(double ColumnWidth MEMBER ColumnWidth)
    Q_PROPERTY(QStringList ColumnPositions MEMBER ColumnPositions)
    Q_PROPERTY(bool EndlessHeight MEMBER EndlessHeight)
    Q_PROPERTY(bool EndlessWidth MEMBER EndlessWidth)
    Q_PROPERTY(bool TitleBeforeHeader MEMBER TitleBeforeHeader)
    Q_PROPERTY(bool PrintOnPreviousPage MEMBER PrintOnPreviousPage)
    Q_PROPERTY(bool ResetPageNumbers MEMBER ResetPageNumbers)
    Q_PROPERTY(QString OnBeforePrint MEMBER OnBeforePrint)
public:
    static constexpr int kA4 = 9;
    static constexpr int kCustomPaper = 256;

    explicit TfrxReportPage(QObject* owner = nullptr);
    ~TfrxReportPage() override;

    int PaperSize() const { return FPaperSize; }
    // A known paper number (9 = A4, 8 = A3, 11 = A5, 1 = Letter ...) also sets
    // PaperWidth and PaperHeight for the current orientation; any other
    // number (256 = custom) leaves them as they are.
    void SetPaperSize(int size);
    frx::TPrinterOrientation Orientation() const { return FOrientation; }
    // Turning the page swaps PaperWidth and PaperHeight.
    void SetOrientation(frx::TPrinterOrientation orientation);

    // Portrait width and height in mm of a paper number; false when unknown.
    static bool PaperDimensions(int size, double& width, double& height);

    double PaperWidth = 210;
    double PaperHeight = 297;
    double LeftMargin = 10;
    double RightMargin = 10;
    double TopMargin = 10;
    double BottomMargin = 10;
    int Columns = 0;
    double ColumnWidth = 0;
    // The left edge of each page column from the left margin (mm, "." or
    // "," decimals); columns without one follow at ColumnWidth.
    QStringList ColumnPositions;
    bool EndlessHeight = false;
    bool EndlessWidth = false;
    bool TitleBeforeHeader = true;
    bool PrintOnPreviousPage = false;
    bool ResetPageNumbers = false;
    QString OnBeforePrint;

    // The printable width and height between the margins.
    double ContentWidth() const { return PaperWidth - LeftMargin - RightMargin; }
    double ContentHeight() const { return PaperHeight - TopMargin - BottomMargin; }
    // Where page column `column` (from 1) starts, from the left margin.
    double ColumnLeft(int column) const;

    // The room that footers take below the data: the sum of the heights of
    // every footer and group footer band of the page, visible or not (page
    // footers, column footers and the summary do not count).
    double GetFooterHeight() const;

    bool CanContain(const QMetaObject& childClass) const override;

private:
    int FPaperSize = kA4;
    frx::TPrinterOrientation FOrientation = frx::poPortrait;
};
