// Picture views bound to a text field show the picture the field names.
#include "tests/report/pictures/PictureFixture.h"

#include "report/JxReport.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxUserDataSet.h"

#include <QDir>
#include <QFile>
#include <memory>

using jx::desktop::Icon;
using jx::test::PictureFixture;
using jx::test::pngBytes;
using jx::tools::FailureMode;

namespace {

// A new report whose Page1 holds MasterData1 with the picture view Picture1 bound to the field
// pic, the one field pictureDataSet defines.
class PictureViewData : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        report->NewReport();
        auto* page = qobject_cast<TfrxReportPage*>(report->FindObject(QStringLiteral("Page1")));
        ASSERT_NE(page, nullptr);
        band = place<TfrxMasterData>(page, QStringLiteral("MasterData1"));
        view = place<TfrxPictureView>(band, QStringLiteral("Picture1"));
        view->DataField = QStringLiteral("pic");
    }

    template <typename T>
    static T* place(TfrxComponent* parent, const QString& name) {
        // The unique_ptr holds the object until SetParent has run.
        auto object = std::make_unique<T>();
        object->SetParent(parent);
        T* placed = object.release();  // owned by its parent from here on
        placed->SetName(name);
        return placed;
    }

    TfrxMasterData* band = nullptr;
    TfrxPictureView* view = nullptr;
};

TEST_F(PictureViewData, ShowsThePictureEachRecordNames) {
    serve(QStringLiteral("img/red.png"), pngBytes(Qt::red, 5, 2));
    serve(QStringLiteral("img/blue.png"), pngBytes(Qt::blue, 3, 7));
    setCacheFolder(cacheDir);
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("img/red.png"), QStringLiteral("img/blue.png")});
    view->SetDataSet(dataSet);

    // GetData fetches the current record's picture into the view.
    view->GetData();
    EXPECT_EQ(view->GraphicFormat(), QStringLiteral("PNG"));
    EXPECT_EQ(view->Image().size(), QSize(5, 2));
    // The bottom-right pixel of the 5 by 2 red picture.
    EXPECT_EQ(view->Image().pixelColor(4, 1), QColor(Qt::red));

    dataSet->Next();
    view->GetData();
    EXPECT_EQ(view->Image().size(), QSize(3, 7));
    EXPECT_EQ(view->Image().pixelColor(0, 6), QColor(Qt::blue));

    // One request for each record.
    EXPECT_EQ(pictureTargets(), (std::vector<std::string>{"/jx/pictures/img%2Fred.png", "/jx/pictures/img%2Fblue.png"}));
    EXPECT_EQ(entriesBelow(cacheDir), QStringList({"blue.png", "red.png"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PictureViewData, AFailedDownloadLeavesTheViewEmpty) {
    serve(QStringLiteral("a.png"), pngBytes(Qt::red));
    view->SetDataSet(pictureDataSet({QStringLiteral("a.png")}));
    // There is no cache folder here, so each GetData asks the server again.
    view->GetData();
    ASSERT_FALSE(view->IsEmpty());

    server->setFailure("picture", FailureMode::Status500);
    view->GetData();
    // The failed download empties the view; it does not keep the earlier picture.
    EXPECT_TRUE(view->IsEmpty());
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("系统运行提示"));  // the download's own box, nothing more
}

TEST_F(PictureViewData, ACacheThatCannotBeWrittenShowsTheBoxAndKeepsThePicture) {
    serve(QStringLiteral("first.png"), pngBytes(Qt::green, 6, 6));
    serve(QStringLiteral("second.png"), pngBytes(Qt::red));
    setCacheFolder(cacheDir);
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("first.png"), QStringLiteral("second.png")});
    view->SetDataSet(dataSet);
    view->GetData();
    ASSERT_EQ(view->Image().size(), QSize(6, 6));

    // A folder named second.png that holds a child blocks the cache copy for the second record.
    ASSERT_TRUE(QDir().mkpath(cacheDir + "second.png/taken"));
    dataSet->Next();
    view->GetData();

    // When the copy fails, the view keeps the first record's green picture.
    EXPECT_EQ(view->Image().size(), QSize(6, 6));
    EXPECT_EQ(view->Image().pixelColor(0, 0), QColor(Qt::green));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("下载图片出错！Cannot create file \"") + cacheDir +
                                         QStringLiteral("second.png\"")))
        << shown[0].text.toStdString();
    // This box has an empty caption, unlike the box for a failed download.
    EXPECT_EQ(shown[0].caption, QString());
    EXPECT_EQ(shown[0].icon, Icon::Information);
    EXPECT_EQ(pictureTargets().size(), 3u);  // first, then second twice
}

TEST_F(PictureViewData, ANameWithoutLastSegmentStillShowsItsPicture) {
    serve(QStringLiteral("shown.png"), pngBytes(Qt::cyan, 2, 2));
    report->setImagePath(QString::fromStdString(server->pictureBase()) + "shown.png?name=");
    setCacheFolder(cacheDir);
    view->SetDataSet(pictureDataSet({QStringLiteral("albums/")}));
    view->GetData();
    EXPECT_EQ(view->Image().pixelColor(1, 1), QColor(Qt::cyan));
    EXPECT_TRUE(boxes.shown().empty());
    // A value without a last segment still shows its picture, but the cache folder is never
    // created.
    EXPECT_FALSE(QFileInfo::exists(cacheDir));
}

TEST_F(PictureViewData, OtherDataSetsAndFileLinksFetchNothing) {
    serve(QStringLiteral("a.png"), pngBytes(Qt::red));
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("a.png")});

    // A data set that is no database data set gets an empty stream.
    TfrxUserDataSet user(&owner);
    // The view is given a picture first, so IsEmpty shows that the user data set cleared it.
    view->SetPicture(pngBytes(Qt::green));
    view->SetDataSet(&user);
    view->GetData();
    EXPECT_TRUE(view->IsEmpty());

    // A file link goes first.
    const QString file = dir.filePath(QStringLiteral("linked.png"));
    QFile linked(file);
    ASSERT_TRUE(linked.open(QIODevice::WriteOnly));
    linked.write(pngBytes(Qt::yellow, 9, 1));
    linked.close();
    view->SetDataSet(dataSet);
    // The data set still names a served picture, yet the linked file is loaded and no request is
    // made.
    view->FileLink = file;
    view->GetData();
    EXPECT_EQ(view->Image().size(), QSize(9, 1));

    EXPECT_TRUE(pictureTargets().empty());
}

} // namespace
