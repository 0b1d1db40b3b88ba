#include "report/JxReportPictures.h"

#include "report/JxReport.h"

namespace {

class TJxReportPictures final : public IPictureDownloader {
public:
    explicit TJxReportPictures(TJxReport& report) : FReport(report) {}

    QString ImagePath() const override { return FReport.ImagePath(); }
    QString SetImagePath() const override { return FReport.SetImagePath(); }
    bool SendStream(const QString& retX, const QString& content, QIODevice& m) override {
        return FReport.SendStream(retX, content, m);
    }

private:
    TJxReport& FReport;
};

} // namespace

std::unique_ptr<IPictureDownloader> JxReportPictureDownloader(TJxReport& report) {
    return std::make_unique<TJxReportPictures>(report);
}
