#include "report/engine/views/TfrxSubreport.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/data/AsciiCase.h"

#include <QFont>
#include <QPainter>

namespace {

class SubreportSign : public jx::engine::ViewDrawing {
public:
    explicit SubreportSign(QString text) : FText(std::move(text)) {}
    void Draw(QPainter& painter, const QRectF& box, double unitsPerMm) const override {
        painter.setPen(QPen(QColor(120, 120, 120), 0, Qt::DashLine));
        painter.setBrush(QColor(250, 250, 235));
        painter.drawRect(box);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(std::max(1, int(3 * unitsPerMm)));
        painter.setFont(font);
        painter.setPen(QColor(80, 80, 80));
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, FText);
    }

private:
    QString FText;
};

} // namespace

TfrxSubreport::TfrxSubreport(QObject* owner) : TfrxView(owner) {}
TfrxSubreport::~TfrxSubreport() = default;

TfrxReportPage* TfrxSubreport::SubreportPage() const {
    TfrxReport* report = Report();
    // Forms embedding a report write the page with the report's name before it.
    const QString name = FPageName.trimmed().section(QLatin1Char('.'), -1);
    if (!report || name.isEmpty()) return nullptr;
    for (TfrxPage* page : report->Pages())
        if (jx::data::sameTextAscii(page->Name(), name)) return qobject_cast<TfrxReportPage*>(page);
    return nullptr;
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxSubreport::Drawing() const {
    return std::make_shared<SubreportSign>(QStringLiteral("子报表：%1").arg(FPageName));
}
