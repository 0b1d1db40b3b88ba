/*
 * Helpers for the picture tests. They write pictures into the server's folder, set the cache
 * folder through the report script, bind a one-field data set and run HttpBlobTo into a memory
 * buffer. SetUp gives the report the request's data JSON and then empties the server's request
 * log, so pictureTargets lists only requests a test itself caused. A test serves its pictures
 * before fetching and sets the cache folder before the fetch that should use it.
 */
#include "tests/report/pictures/PictureFixture.h"

#include "report/JxReport.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace jx::test {

QByteArray pngBytes(const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes into bytes, so the returned array holds the encoded PNG.
    image.save(&buffer, "PNG");
    return bytes;
}

void PictureFixture::SetUp() {
    ExchangeFixture::SetUp();
    report->setDataJSON(text(printRequest()));
    // Ends in a slash so tests can append file names directly; the folder itself is not created
    // here.
    cacheDir = dir.filePath(QStringLiteral("cache")) + u'/';
    // Drops requests made while the fixture was set up.
    server->clearRequests();
}

void PictureFixture::serve(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(picturesDir).filePath(name);
    // Creates any subfolders a name like img/2019/a.jpg needs.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void PictureFixture::setCacheFolder(const QString& folder) {
    report->Calc(QStringLiteral("SETIMAGEPATH('%1')").arg(folder));
}

TfrxDBDataset* PictureFixture::pictureDataSet(const QStringList& values) {
    QString rows;
    // Each value becomes one row. HTML escaping keeps characters such as < or & as cell text.
    for (const QString& value : values) rows += QStringLiteral("<tr><td>%1</td></tr>").arg(value.toHtmlEscaped());
    report->setDataXML(QStringLiteral("<root><dataset id='P' caption='图片'><fields><f id='pic' sz='200'/></fields>%1"
                                      "</dataset></root>")
                           .arg(rows));
    auto* dataSet = qobject_cast<TfrxDBDataset*>(report->GetDataSet(QStringLiteral("图片")));
    EXPECT_NE(dataSet, nullptr);
    // The data set starts at the first record, so a plain fetch reads values[0].
    if (dataSet) dataSet->First();
    return dataSet;
}

QByteArray PictureFixture::fetch(TfrxDataSet& dataSet, const QString& field, const QByteArray& before) {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // The stream is left positioned after before, so whatever HttpBlobTo writes follows it.
    stream.write(before);
    dataSet.HttpBlobTo(field, report.get(), stream);
    return stream.data();
}

std::vector<std::string> PictureFixture::pictureTargets() const {
    std::vector<std::string> targets;
    for (const auto& request : server->requests()) targets.push_back(request.target);
    return targets;
}

QStringList PictureFixture::entriesBelow(const QString& folder) {
    QStringList entries;
    // Hidden and system entries count too, while . and .. are skipped. Sorting makes the listing
    // comparable.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

} // namespace jx::test
