#pragma once
// A picture on a dialog page. The template holds the picture file (PNG,
// JPEG, BMP or GIF) as the picture view does; it is drawn at its size
// (centred or from the top left corner), stretched to the control, or
// scaled within it keeping its proportions.
#include "report/engine/dialog/TfrxDialogControl.h"

#include <QByteArray>
#include <QImage>

class TfrxImageControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool AutoSize MEMBER AutoSize)
    Q_PROPERTY(bool Center MEMBER Center)
    Q_PROPERTY(bool Stretch MEMBER Stretch)
    Q_PROPERTY(bool Proportional MEMBER Proportional)
    Q_PROPERTY(bool Transparent MEMBER Transparent)
public:
    explicit TfrxImageControl(QObject* owner = nullptr);
    ~TfrxImageControl() override;

    // The picture file's bytes, kept as given; the picture shown is what
    // they decode to (none when they do not).
    const QByteArray& Picture() const { return FPicture; }
    void SetPicture(const QByteArray& bytes);
    const QImage& Image() const { return FImage; }
    // Loads a picture file (scripts: Image1.LoadFromFile('a.png'));
    // answers whether it was a picture.
    Q_INVOKABLE bool LoadFromFile(const QString& fileName);

    // The control takes the picture's size.
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    bool Proportional = false;
    bool Transparent = false;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void WidgetPlaced(QWidget& widget) override;

private:
    QByteArray FPicture;
    QImage FImage;
};
