#pragma once
// A linear bar code (Code 128 and its sets, Code 39, Code 93, 2 of 5,
// EAN/UPC, Codabar ...) encoded by zint. Its modules are Zoom screen pixels
// (1/96 inch) wide; the bars fill the view's height (its width when turned),
// the readable text below them when ShowText.
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxView.h"
#include "report/engine/views/BarcodeDrawing.h"
#include "report/engine/views/BarcodeTypes.h"
#include "report/engine/views/LastDrawing.h"

#include <QColor>
#include <optional>
#include <tuple>

class TfrxBarCodeView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(frxbar::TfrxBarcodeType BarType MEMBER BarType)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(int Rotation MEMBER Rotation)
    Q_PROPERTY(double Zoom MEMBER Zoom)
    Q_PROPERTY(bool CalcCheckSum MEMBER CalcCheckSum)
    Q_PROPERTY(bool ShowText MEMBER ShowText)
    Q_PROPERTY(bool AutoSize MEMBER AutoSize)
    Q_PROPERTY(double WideBarRatio MEMBER WideBarRatio)
    Q_PROPERTY(bool TestLine MEMBER TestLine)
    Q_PROPERTY(frx::TfrxHAlign HAlign MEMBER HAlign)
    Q_PROPERTY(QColor ColorBar MEMBER ColorBar)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
public:
    explicit TfrxBarCodeView(QObject* owner = nullptr);
    ~TfrxBarCodeView() override;

    void GetData() override;
    void AfterPrint() override { FData.reset(); }
    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;

    // The data the view encodes now: the current record's while the report
    // is prepared, else Text.
    QString Data() const { return FData.value_or(Text); }

    frxbar::TfrxBarcodeType BarType = frxbar::bcCode39;
    QString Expression;
    QString Text = QStringLiteral("12345678");
    int Rotation = 0;
    double Zoom = 1;
    // Adds the check digit of symbologies where it is optional (Code 39,
    // 2 of 5, Codabar, MSI); mandatory ones are always added.
    bool CalcCheckSum = false;
    bool ShowText = true;
    // Modules of Zoom pixels; otherwise the bars are stretched over the view.
    bool AutoSize = true;
    double WideBarRatio = 2;
    bool TestLine = false;
    frx::TfrxHAlign HAlign = frx::haLeft;
    QColor ColorBar = Qt::black;
    TfrxFont Font;

private:
    std::optional<QString> FData;
    // What the drawing depends on besides the data and the look.
    struct DrawnSettings {
        frxbar::TfrxBarcodeType BarType;
        double Zoom;
        bool CalcCheckSum, ShowText, AutoSize;
        double Width, Height;
        friend bool operator==(const DrawnSettings&, const DrawnSettings&) = default;
    };
    DrawnSettings Settings() const;
    std::shared_ptr<const jx::engine::ViewDrawing> MakeDrawing(const QString& data, const jx::engine::BarcodeLook& look) const;
    mutable jx::engine::LastDrawing<std::tuple<QString, jx::engine::BarcodeLook, DrawnSettings>> FLast;
    // The readable text's font, shared by the drawings.
    mutable std::shared_ptr<const jx::engine::BarcodeFace> FFace;
    // Zint units beside the bars (text, guard bars) for a symbology and text setting.
    mutable int FBesideBarsKey = -1;
    mutable double FBesideBars = 0;
};
