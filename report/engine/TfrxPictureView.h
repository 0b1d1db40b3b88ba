#pragma once
// A picture: held as the bytes of its file (PNG, JPEG, BMP or GIF), linked
// to a file, or fetched from a data field while the report is prepared.
#include "report/engine/TfrxView.h"

#include <QByteArray>
#include <QImage>
#include <memory>

class QIODevice;

class TfrxPictureView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(QString FileLink MEMBER FileLink)
    Q_PROPERTY(bool Stretched MEMBER Stretched)
    Q_PROPERTY(bool KeepAspectRatio MEMBER KeepAspectRatio)
    Q_PROPERTY(bool Center MEMBER Center)
    Q_PROPERTY(bool Transparent MEMBER Transparent)
    Q_PROPERTY(QColor TransparentColor MEMBER TransparentColor)
public:
    explicit TfrxPictureView(QObject* owner = nullptr);
    ~TfrxPictureView() override;

    // The picture file's bytes. Bytes of a format the view does not know, or
    // that do not decode, leave the view empty.
    const QByteArray& Picture() const { return FPicture; }
    void SetPicture(const QByteArray& bytes);

    // Reads the rest of the stream (from its start when ResetStreamPos) and
    // takes it as the picture; the format is recognised from the content.
    // Anything that is no PNG, JPEG, BMP or GIF picture, an empty stream
    // included, leaves the view empty.
    void LoadPictureFromStream(QIODevice& Stream, bool ResetStreamPos = true);

    // "PNG", "JPEG", "BMP", "GIF", or empty when the view holds no picture.
    QString GraphicFormat() const { return FFormat; }
    bool IsEmpty() const { return FPicture.isEmpty(); }
    // The decoded picture (null when empty).
    const QImage& Image() const { return FImage; }
    // The picture as outputs draw it: with Transparent, its pixels of
    // TransparentColor let what lies below show through (a stamp over text).
    // Null when empty.
    std::shared_ptr<const QImage> PrintedImage() const;

    // Format recognised from the first bytes, or empty.
    static QString DetectFormat(const QByteArray& bytes);

    // The data step: a file link loads that file (an unreadable one leaves
    // the view empty); a blob data field loads the field's bytes; any other
    // data field names a picture on the web server (HttpBlobTo), and a
    // failure there is shown in a box while the view keeps its picture.
    void GetData() override;

    QString FileLink;
    // Scale the picture to the view's size; otherwise it is drawn at its size.
    bool Stretched = true;
    bool KeepAspectRatio = true;
    bool Center = false;
    bool Transparent = false;
    QColor TransparentColor = QColor(Qt::white);

private:
    QByteArray FPicture;
    QImage FImage;
    QString FFormat;
    struct Printed {
        qint64 image = 0;
        bool transparent = false;
        QRgb color = 0;
        std::shared_ptr<const QImage> picture;
    };
    mutable Printed FPrinted;
};
