#pragma once
// A two-dimensional bar code (QR code, PDF417, Data Matrix) encoded by zint.
// Modules are 4 × Zoom screen pixels, smaller where the symbol would not fit
// the view; the data is written below the symbol when ShowText.
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxView.h"
#include "report/engine/views/BarcodeDrawing.h"
#include "report/engine/views/BarcodeTypes.h"
#include "report/engine/views/LastDrawing.h"

#include <QColor>
#include <optional>
#include <tuple>

class TfrxBarcode2DView : public TfrxStretcheable {
    Q_OBJECT
    Q_PROPERTY(frxbar::TfrxBarcode2DType BarType MEMBER BarType)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(int Rotation MEMBER Rotation)
    Q_PROPERTY(double Zoom MEMBER Zoom)
    Q_PROPERTY(bool ShowText MEMBER ShowText)
    Q_PROPERTY(bool FontScaled MEMBER FontScaled)
    Q_PROPERTY(int QuietZone MEMBER QuietZone)
    Q_PROPERTY(frx::TfrxHAlign HAlign MEMBER HAlign)
    Q_PROPERTY(QColor ColorBar MEMBER ColorBar)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
public:
    explicit TfrxBarcode2DView(QObject* owner = nullptr);
    ~TfrxBarcode2DView() override;

    void GetData() override;
    void AfterPrint() override { FData.reset(); }
    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;

    QString Data() const { return FData.value_or(Text); }

    frxbar::TfrxBarcode2DType BarType = frxbar::bcCodeQR;
    QString Expression;
    QString Text = QStringLiteral("12345678");
    int Rotation = 0;
    double Zoom = 1;
    bool ShowText = false;
    bool FontScaled = true;
    // Quiet zone around the symbol, in modules.
    int QuietZone = 0;
    frx::TfrxHAlign HAlign = frx::haLeft;
    QColor ColorBar = Qt::black;
    TfrxFont Font;

private:
    std::optional<QString> FData;
    struct DrawnSettings {
        frxbar::TfrxBarcode2DType BarType;
        double Zoom;
        bool ShowText;
        int QuietZone;
        double Width, Height;
        friend bool operator==(const DrawnSettings&, const DrawnSettings&) = default;
    };
    DrawnSettings Settings() const;
    std::shared_ptr<const jx::engine::ViewDrawing> MakeDrawing(const QString& data, const jx::engine::BarcodeLook& look) const;
    mutable jx::engine::LastDrawing<std::tuple<QString, jx::engine::BarcodeLook, DrawnSettings>> FLast;
    // The readable text's font, shared by the drawings.
    mutable std::shared_ptr<const jx::engine::BarcodeFace> FFace;
};
