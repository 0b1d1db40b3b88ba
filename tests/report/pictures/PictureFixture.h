#pragma once
// A report document beside the reference web server (pictures served from
// the test's own folder), with a picture cache folder set by the template
// script and a data set whose text field names pictures.
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/report/exchange/ExchangeFixture.h"

#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <string>
#include <vector>

namespace jx::test {

// A PNG of that size filled with one colour.
QByteArray pngBytes(const QColor& colour, int width = 4, int height = 3);

class PictureFixture : public ExchangeFixture {
protected:
    void SetUp() override;

    // Serves bytes under name (subfolders made) from the server's picture folder.
    void serve(const QString& name, const QByteArray& bytes) const;
    // Sets the cache folder as a template does: SETIMAGEPATH in the script.
    void setCacheFolder(const QString& folder);

    // Binds the data set "图片" with the text field "pic", one record per value.
    TfrxDBDataset* pictureDataSet(const QStringList& values);
    // HttpBlobTo of the current record's field into a memory stream holding
    // before (positioned after it; a new, empty stream by default).
    QByteArray fetch(TfrxDataSet& dataSet, const QString& field = QStringLiteral("pic"),
                     const QByteArray& before = QByteArray());

    // Request targets the server received for pictures, and how many.
    std::vector<std::string> pictureTargets() const;
    // Files and folders below a folder, as relative paths, sorted.
    static QStringList entriesBelow(const QString& folder);

    QString cacheDir;  // dir/cache/ (not created)
};

} // namespace jx::test
