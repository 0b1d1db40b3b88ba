#pragma once
// A data-set field dragged from the data tree onto a band: the mime data
// holds "<data set user name>\n<field name>" in UTF-8.
#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace jx::engine {

inline constexpr const char* kFieldMimeType = "application/x-jx-report-field";

inline std::unique_ptr<QMimeData> fieldMimeData(const QString& dataSetName, const QString& fieldName) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(kFieldMimeType), (dataSetName + QLatin1Char('\n') + fieldName).toUtf8());
    return mime;
}

// The data set and field of such mime data, or nothing.
inline std::optional<std::pair<QString, QString>> fieldOfMimeData(const QMimeData& mime) {
    const QString text = QString::fromUtf8(mime.data(QString::fromLatin1(kFieldMimeType)));
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    if (cut <= 0 || cut == text.size() - 1) return std::nullopt;
    return std::make_pair(text.left(cut), text.mid(cut + 1));
}

} // namespace jx::engine
