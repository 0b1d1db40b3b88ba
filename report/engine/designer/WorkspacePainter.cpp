#include "report/engine/designer/WorkspacePainter.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/designer/DesignerBandClasses.h"
#include "report/engine/dialog/DialogDesignPicture.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/designer/WorkspaceGeometry.h"
#include "report/engine/output/PageRenderer.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/views/TfrxDMPMemoView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace jx::engine {

namespace {

QRectF px(const QRectF& mm, double k) { return {mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k}; }

QColor bandColor(const TfrxBand& band) {
    if (qobject_cast<const TfrxDataBand*>(&band)) return {255, 248, 220};
    if (qobject_cast<const TfrxHeader*>(&band) || qobject_cast<const TfrxFooter*>(&band) ||
        qobject_cast<const TfrxGroupHeader*>(&band) || qobject_cast<const TfrxGroupFooter*>(&band))
        return {232, 242, 255};
    return {242, 242, 242};
}

// The view as the engine draws it on a prepared page; memos show their text
// with the expressions unevaluated.
bool preparedOf(const TfrxView& view, const QRectF& rect, PreparedObject& o) {
    o.Name = view.Name();
    o.Rect = rect;
    o.Frame = view.Frame;
    o.Fill = view.Color;
    o.AreaFill = view.PaintedFill();
    if (auto* memo = qobject_cast<const TfrxCustomMemoView*>(&view)) {
        o.Kind = PreparedKind::Text;
        o.Text = memo->Text();
        auto style = std::make_shared<TextStyle>(MemoTextStyle(*memo));
        // Dot-matrix memos show the fixed-pitch type they print in.
        if (auto* dmp = qobject_cast<const TfrxDMPMemoView*>(memo))
            style->Font = TfrxDMPMemoView::FontOf(dmp->PrintStyle(), style->CharSpacing);
        style->Clipped = true;  // the workspace keeps every text inside its object
        o.Style = std::move(style);
    } else if (auto* picture = qobject_cast<const TfrxPictureView*>(&view)) {
        o.Kind = PreparedKind::Picture;
        if (!picture->Image().isNull()) o.Picture = std::make_shared<const QImage>(picture->Image());
        o.PictureStretched = picture->Stretched;
        o.KeepAspectRatio = picture->KeepAspectRatio;
        o.Center = picture->Center;
    } else if (auto* line = qobject_cast<const TfrxLineView*>(&view)) {
        o.Kind = PreparedKind::Line;
        o.Diagonal = line->Diagonal;
        o.Fill = QColor();
        o.AreaFill = nullptr;
    } else if (auto* shape = qobject_cast<const TfrxShapeView*>(&view)) {
        o.Kind = PreparedKind::Shape;
        o.Shape = shape->Shape;
        o.Curve = shape->Curve;
    } else if (auto drawing = view.Drawing()) {
        o.Kind = PreparedKind::Drawing;
        o.Drawing = std::move(drawing);
    } else {
        return false;
    }
    return true;
}

void paintBandLabel(QPainter& painter, const TfrxBand& band, const QRectF& strip, double labelWidth) {
    const QRectF label(-labelWidth - 4, strip.top(), labelWidth, strip.height());
    painter.fillRect(label, bandColor(band));
    painter.setPen(QColor(150, 150, 150));
    painter.drawLine(label.bottomLeft(), label.bottomRight());
    painter.setPen(QColor(70, 70, 70));
    const QFontMetricsF metrics(painter.font());
    const QRectF text = label.adjusted(3, 0, -3, 0);
    const QString caption = designerBandCaption(*band.metaObject());
    // The caption and the name on two lines where the band is tall enough.
    if (text.height() >= 2 * metrics.height()) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(caption, Qt::ElideRight, text.width()) + QLatin1Char('\n') +
                             metrics.elidedText(band.Name(), Qt::ElideRight, text.width()));
    } else {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(caption + QStringLiteral(": ") + band.Name(), Qt::ElideRight, text.width()));
    }
}

void paintReportPage(QPainter& painter, const TfrxReportPage& page, double k, double labelWidth) {
    painter.fillRect(QRectF(0, 0, page.PaperWidth * k, page.PaperHeight * k), Qt::white);
    painter.setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
    painter.drawRect(px(QRectF(page.LeftMargin, page.TopMargin, page.ContentWidth(), page.ContentHeight()), k));

    QFont labelFont = painter.font();
    labelFont.setPointSizeF(7);
    PreparedPage prepared;
    QList<QRectF> outlines;     // views that draw no edge of their own
    QList<std::pair<QRectF, QString>> placeholders; // empty pictures, views that draw nothing here
    for (TfrxComponent* c : page.Objects()) {
        auto* band = qobject_cast<TfrxBand*>(c);
        if (!band) continue;
        const QRectF r = px(designRectMm(*band), k);
        painter.fillRect(r, bandColor(*band));
        painter.setPen(QPen(QColor(150, 150, 150), 0));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.setFont(labelFont);
        paintBandLabel(painter, *band, r, labelWidth);
        // The caption on the page too, faint at the band's top right, under its views.
        painter.setPen(QColor(120, 120, 120));
        painter.drawText(r.adjusted(2, 1, -3, 0), Qt::AlignRight | Qt::AlignTop,
                         designerBandCaption(*band->metaObject()) + QStringLiteral(": ") + band->Name());
        for (TfrxComponent* child : band->Objects()) {
            auto* view = qobject_cast<TfrxView*>(child);
            if (!view) continue;
            PreparedObject o;
            if (!preparedOf(*view, designRectMm(*view), o)) {
                // Printer commands print nothing on a page: their place and command show.
                const QRectF r = px(designRectMm(*view), k);
                outlines.push_back(r);
                auto* command = qobject_cast<const TfrxDMPCommand*>(view);
                placeholders.push_back({r, command ? QStringLiteral("命令 ") + command->Command : view->Name()});
                continue;
            }
            if (o.Kind == PreparedKind::Text || o.Kind == PreparedKind::Picture || o.Kind == PreparedKind::Drawing)
                if (!view->Frame.Typ) outlines.push_back(px(o.Rect, k));
            if (o.Kind == PreparedKind::Picture && !o.Picture) placeholders.push_back({px(o.Rect, k), QStringLiteral("图片")});
            prepared.Objects.push_back(std::move(o));
        }
    }
    painter.save();
    painter.setPen(QPen(QColor(190, 190, 190), 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& r : outlines) painter.drawRect(r);
    painter.setFont(labelFont);
    painter.setPen(QColor(150, 150, 150));
    for (const auto& [r, text] : placeholders) painter.drawText(r, Qt::AlignCenter | Qt::TextWrapAnywhere, text);
    painter.restore();
    // Fonts come out at the screen's resolution: the page is drawn at the
    // screen's millimetre and scaled to the zoom, so texts grow with it.
    constexpr double screenK = 96 / 25.4;
    painter.save();
    painter.scale(k / screenK, k / screenK);
    DrawPreparedPage(painter, prepared, screenK, RenderTarget::Screen);
    painter.restore();
}

void paintDataPage(QPainter& painter, const TfrxPage& page, double k) {
    const QSizeF size = designPageSizeMm(page);
    painter.fillRect(QRectF(0, 0, size.width() * k, size.height() * k), Qt::white);
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    for (TfrxComponent* c : page.Objects()) {
        const QRectF r = px(designRectMm(*c), k);
        painter.setPen(QColor(120, 140, 170));
        painter.setBrush(QColor(236, 243, 252));
        painter.drawRoundedRect(r, 4, 4);
        // A small database drum as the data set's icon.
        const double d = std::min(r.height() * 0.6, 24.0);
        const QRectF drum(r.left() + 6, r.center().y() - d / 2, d * 0.8, d);
        painter.setBrush(QColor(120, 160, 210));
        painter.drawRect(drum.adjusted(0, d * 0.15, 0, -d * 0.15));
        painter.drawEllipse(QRectF(drum.left(), drum.bottom() - d * 0.3, drum.width(), d * 0.3));
        painter.drawEllipse(QRectF(drum.left(), drum.top(), drum.width(), d * 0.3));
        painter.setPen(Qt::black);
        const QRectF text = r.adjusted(drum.width() + 12, 2, -4, -2);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                         c->Name() + QLatin1Char('\n') + QLatin1String(c->metaObject()->className()));
    }
}

} // namespace

void paintDesignPage(QPainter& painter, const TfrxPage& page, double pixelsPerMm, double labelWidth) {
    painter.save();
    if (auto* rp = qobject_cast<const TfrxReportPage*>(&page)) paintReportPage(painter, *rp, pixelsPerMm, labelWidth);
    else if (auto* dialog = qobject_cast<const TfrxDialogPage*>(&page)) PaintDialogDesign(painter, *dialog, pixelsPerMm * 25.4 / 96);
    else paintDataPage(painter, page, pixelsPerMm);
    painter.restore();
}

} // namespace jx::engine
