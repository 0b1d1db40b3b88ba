#pragma once
// The prepared report: pages of positioned objects (texts, pictures, lines,
// shapes), measured in millimetres from the paper's top left corner. Output
// draws them; tests read them.
#include "report/engine/TfrxFill.h"
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxFrame.h"
#include "report/engine/TfrxTypes.h"
#include "report/engine/ViewDrawing.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace jx::engine {

// Background: a band's colour or fill under its objects.
enum class PreparedKind : quint8 { Text, Picture, Line, Shape, Drawing, Background };

// How a text looks; shared by every output of one memo view.
struct TextStyle {
    TfrxFont Font;
    frx::TfrxHAlign HAlign = frx::haLeft;
    frx::TfrxVAlign VAlign = frx::vaTop;
    bool WordWrap = true;
    bool Clipped = true;
    double GapX = 0;        // mm
    double GapY = 0;        // mm
    double LineSpacing = 0; // mm between lines
    double CharSpacing = 0; // mm between characters
    int Rotation = 0;       // degrees, counter-clockwise
    bool Underlines = false; // ruled lines under the text lines
    bool Html = false;       // the text holds HTML tags (AllowHTMLTags)
    double ParagraphGap = 0; // mm the first line of each paragraph is indented
};

struct PreparedObject {
    PreparedKind Kind = PreparedKind::Text;
    QString Name;  // the view it was made from
    QRectF Rect;   // mm on the paper
    TfrxFrame Frame;
    QColor Fill;   // invalid: no fill
    // A fill beyond the plain colour (pattern, gradient, glass); null: Fill.
    std::shared_ptr<const TfrxAreaFill> AreaFill;
    bool Printable = true;

    // Text
    QString Text;
    QString Repeated;              // the text left out as a repeat
    bool SuppressRepeated = false; // made by a memo that leaves out repeats
    std::shared_ptr<const TextStyle> Style;
    // Picture (null: none)
    std::shared_ptr<const QImage> Picture;
    bool PictureStretched = true;
    bool KeepAspectRatio = true;
    bool Center = false;
    // Line
    bool Diagonal = false;
    // Shape
    frx::TfrxShapeKind Shape = frx::skRectangle;
    double Curve = 0;
    // Drawing: the view's own (null: nothing drawn)
    std::shared_ptr<const ViewDrawing> Drawing;
};

// Where a band was output on its page.
struct PreparedBand {
    QString Name;
    QString ClassName;
    double Top = 0;    // mm on the paper
    double Height = 0; // mm
    bool Blank = false; // a blank row of a free-space fill
    double Left = 0;   // mm on the paper (columns move it)
    int Column = 1;    // the band's or the page's column it went to
};

struct PreparedPage {
    double Width = 210;  // mm
    double Height = 297; // mm
    frx::TPrinterOrientation Orientation = frx::poPortrait;
    int PaperSize = 9;
    std::vector<PreparedBand> Bands;
    std::vector<PreparedObject> Objects;

    // The texts of the page's text objects, top to bottom, left to right.
    QStringList Texts() const;
    // The outputs of one band, in order.
    std::vector<const PreparedBand*> BandsNamed(const QString& name) const;
};

class TfrxPreviewPages {
public:
    int Count() const { return int(FPages.size()); }
    // Throws for an index outside the pages.
    const PreparedPage& Page(int index) const;
    PreparedPage& Page(int index);
    PreparedPage& AddPage();
    void Clear() { FPages.clear(); }
    const std::vector<PreparedPage>& Pages() const { return FPages; }

private:
    std::vector<PreparedPage> FPages;
};

} // namespace jx::engine
