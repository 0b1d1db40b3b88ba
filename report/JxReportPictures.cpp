#include "report/JxReportPictures.h"

#include "report/JxReport.h"

#include <QPointer>

namespace {

class TJxReportPictures final : public IPictureDownloader {
public:
    explicit TJxReportPictures(TJxReport& report) : FReport(&report) {}

    QString ImagePath() const override { return report(QString()).ImagePath(); }
    QString SetImagePath() const override { return report(QString()).SetImagePath(); }
    bool SendStream(const QString& retX, const QString& content, QIODevice& m) override {
        return report(retX).SendStream(retX, content, m);
    }

private:
    // A download waits for the server while everything else goes on, so the
    // document may be gone by the next call.
    TJxReport& report(const QString& url) const {
        if (!FReport || FReport->Closed()) throw TJxReport::DocumentClosed(url);
        return *FReport;
    }

    QPointer<TJxReport> FReport;
};

} // namespace

std::unique_ptr<IPictureDownloader> JxReportPictureDownloader(TJxReport& report) {
    return std::make_unique<TJxReportPictures>(report);
}
