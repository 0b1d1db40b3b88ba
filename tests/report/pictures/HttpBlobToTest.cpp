// Pictures named by a data field: the request, the cache folder and its
// reuse, the one repeat, and names that must not lead out of the cache.
#include "tests/report/pictures/PictureFixture.h"

#include "platform/core/Exception.h"
#include "report/JxReport.h"
#include "report/JxReportPictures.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/pictures/PictureFetch.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using jx::desktop::Icon;
using jx::test::LogEntry;
using jx::test::PictureFixture;
using jx::test::pngBytes;
using jx::tools::FailureMode;

namespace {

// Reads a whole file for comparison. A file that cannot be opened yields an empty array, so a
// missing cache copy never equals a non-empty picture.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using HttpBlobTo = PictureFixture;

// The whole field value is sent as one percent-encoded segment after the pictures prefix, so
// img/2019/a.jpg arrives as img%2F2019%2Fa.jpg. Only its last segment, a.jpg, names the cache
// file.
TEST_F(HttpBlobTo, RequestsTheWholeValueAndKeepsItsLastSegmentInTheCache) {
    const QByteArray red = pngBytes(Qt::red);
    serve(QStringLiteral("img/2019/a.jpg"), red);
    setCacheFolder(cacheDir);
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("img/2019/a.jpg")});

    EXPECT_EQ(fetch(*dataSet), red);
    EXPECT_EQ(pictureTargets(), std::vector<std::string>{"/jx/pictures/img%2F2019%2Fa.jpg"});
    // The picture request carries no body.
    EXPECT_EQ(server->requests()[0].body, "");
    EXPECT_EQ(entriesBelow(cacheDir), QStringList{"a.jpg"});
    EXPECT_EQ(fileBytes(cacheDir + "a.jpg"), red);

    // Later fetches, also by later report documents, read the copy.
    serve(QStringLiteral("img/2019/a.jpg"), pngBytes(Qt::blue));
    // The server now holds blue, yet red comes back. This shows the cache copy is read and the
    // server is not asked.
    EXPECT_EQ(fetch(*dataSet), red);
    // A fresh report document with the same cache folder still finds the copy, so the cache lives
    // on disk and not in the report object.
    report = std::make_unique<TJxReport>(&owner);
    report->setDataJSON(text(printRequest()));
    setCacheFolder(cacheDir);
    EXPECT_EQ(fetch(*pictureDataSet({QStringLiteral("img/2019/a.jpg")})), red);

    // One request across all three fetches: the first one.
    EXPECT_EQ(pictureTargets().size(), 1u);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(HttpBlobTo, ValuesWithTheSameLastSegmentShareOneCacheFile) {
    serve(QStringLiteral("x/a.jpg"), pngBytes(Qt::red));
    serve(QStringLiteral("y/a.jpg"), pngBytes(Qt::green));
    setCacheFolder(cacheDir);
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("x/a.jpg"), QStringLiteral("y/a.jpg")});

    EXPECT_EQ(fetch(*dataSet), pngBytes(Qt::red));
    dataSet->Next();
    // The second record, y/a.jpg, finds a.jpg already cached from x/a.jpg. It gets red, not the
    // green the server holds, and makes no request.
    EXPECT_EQ(fetch(*dataSet), pngBytes(Qt::red));
    EXPECT_EQ(pictureTargets(), std::vector<std::string>{"/jx/pictures/x%2Fa.jpg"});
}

TEST_F(HttpBlobTo, CommasAreDroppedFromRequestAndFileName) {
    serve(QStringLiteral("ab.jpg"), pngBytes(Qt::red));
    setCacheFolder(cacheDir);
    // Blanks at both ends are trimmed and the comma is removed, so " a,b.jpg " becomes ab.jpg for
    // both the request and the cache file.
    EXPECT_EQ(fetch(*pictureDataSet({QStringLiteral(" a,b.jpg ")})), pngBytes(Qt::red));
    EXPECT_EQ(pictureTargets(), std::vector<std::string>{"/jx/pictures/ab.jpg"});
    EXPECT_EQ(entriesBelow(cacheDir), QStringList{"ab.jpg"});
}

TEST_F(HttpBlobTo, NothingIsFetchedWithoutNameOrBase) {
    struct Case {
        const char* name;
        QString value;
        QString field;
        QString imagePath;  // null: the request's
    };
    const Case cases[] = {
        {"commas and blanks", QStringLiteral(" , ,"), QStringLiteral("pic"), {}},
        {"empty value", QString(), QStringLiteral("pic"), {}},
        {"field the data set lacks", QStringLiteral("a.jpg"), QStringLiteral("nosuch"), {}},
        {"blank image path, though cached", QStringLiteral("a.jpg"), QStringLiteral("pic"), QStringLiteral(" \t ")},
    };
    // A cached a.jpg is planted first, so the last case shows that a blank image path stops the
    // fetch even when a copy exists.
    serve(QStringLiteral("a.jpg"), pngBytes(Qt::red));
    ASSERT_TRUE(QDir().mkpath(cacheDir));
    QFile cached(cacheDir + "a.jpg");
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.write(pngBytes(Qt::red));
    cached.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the data JSON, so the image path is the request's again before a case
        // may override it.
        report->setDataJSON(text(printRequest()));
        if (!c.imagePath.isNull()) report->setImagePath(c.imagePath);
        setCacheFolder(cacheDir);
        TfrxDBDataset* dataSet = pictureDataSet({c.value});
        // The stream starts with "untouched" and must end the same. In no case is the stream
        // written to or truncated.
        EXPECT_EQ(fetch(*dataSet, c.field, "untouched"), QByteArray("untouched"));
    }
    // None of the cases reaches the server.
    EXPECT_TRUE(pictureTargets().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

// With no SETIMAGEPATH there is no cache folder. Both fetches request the picture (two targets),
// and the test folder's listing stays as it was.
TEST_F(HttpBlobTo, WithoutCacheFolderEveryFetchDownloadsAndNothingIsWritten) {
    serve(QStringLiteral("a.jpg"), pngBytes(Qt::red));
    const QStringList before = entriesBelow(dir.path());
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("a.jpg")});
    EXPECT_EQ(fetch(*dataSet), pngBytes(Qt::red));
    EXPECT_EQ(fetch(*dataSet), pngBytes(Qt::red));
    EXPECT_EQ(pictureTargets().size(), 2u);
    EXPECT_EQ(entriesBelow(dir.path()), before);
}

TEST_F(HttpBlobTo, AFailedDownloadIsReportedOnceAndNeverCached) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QByteArray stream;  // what the stream holds afterwards
    };
    const Case cases[] = {
        {"status 500", [&] { server->setFailure("picture", FailureMode::Status500); }, {}},
        {"redirect", [&] { server->setFailure("picture", FailureMode::Redirect); }, {}},
        {"missing picture", [] {}, {}},
    };
    const QString base = QString::fromStdString(server->pictureBase());
    // The expected message embeds the server's picture base, not the picture's name.
    const QString message = QStringLiteral("下载图片出错，请确认") + base + QStringLiteral("是否有效！");
    setCacheFolder(cacheDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFailures();
        server->clearRequests();
        // arrange runs after failures and requests are cleared, so each case sees only its own
        // failure. The missing-picture case relies on a.jpg never having been served in this test.
        c.arrange();
        const auto boxesBefore = boxes.shown().size();
        const auto linesBefore = logLines().size();
        TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("a.jpg")});

        // No copy is kept, so the next preparation asks again and is told again.
        EXPECT_EQ(fetch(*dataSet), c.stream);
        EXPECT_EQ(fetch(*dataSet), c.stream);
        // Each failed fetch makes exactly one request; a failed download is not repeated within
        // the fetch.
        EXPECT_EQ(pictureTargets(), (std::vector<std::string>(2, "/jx/pictures/a.jpg")));
        EXPECT_FALSE(QFileInfo::exists(cacheDir + "a.jpg"));

        const auto shown = boxes.shown();
        // Each failed fetch adds one box and one log line, so two per case. The before counts keep
        // the check relative to earlier cases.
        ASSERT_EQ(shown.size(), boxesBefore + 2);
        EXPECT_EQ(shown.back().text, QStringLiteral("提示信息：") + message);
        EXPECT_EQ(shown.back().caption, QStringLiteral("系统运行提示"));
        EXPECT_EQ(shown.back().icon, Icon::Information);
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), linesBefore + 2);
        EXPECT_EQ(lines.back(), (LogEntry{"Error", message}));
    }

    // Once the server answers, the picture is kept.
    server->clearFailures();
    serve(QStringLiteral("a.jpg"), pngBytes(Qt::red));
    EXPECT_EQ(fetch(*pictureDataSet({QStringLiteral("a.jpg")})), pngBytes(Qt::red));
    // Only a successful download writes the cache file.
    EXPECT_EQ(fileBytes(cacheDir + "a.jpg"), pngBytes(Qt::red));
}

// The picture service of these tests answers shown.png whatever name follows
// the base's query, so names that no folder could hold still arrive.
class UnusualNames : public PictureFixture {
protected:
    // The image path ends in "?name=", so each value is appended as a query value. The cache sits
    // two levels deep, in outer/cache, so a name that escaped one level would show up in outer.
    void SetUp() override {
        PictureFixture::SetUp();
        serve(QStringLiteral("shown.png"), shown);
        report->setImagePath(QString::fromStdString(server->pictureBase()) + "shown.png?name=");
        outer = dir.filePath(QStringLiteral("outer"));
        ASSERT_TRUE(QDir().mkpath(outer));
        setCacheFolder(outer + "/cache");
        // Snapshot taken after the cache folder is set but before any fetch, so written() reports
        // only what fetches create.
        before = entriesBelow(dir.path());
    }

    // Everything that appeared in the test's folder since SetUp.
    QStringList written() const {
        QStringList added;
        for (const QString& entry : entriesBelow(dir.path()))
            if (!before.contains(entry)) added << entry;
        return added;
    }

    // 5 by 2 magenta, unlike pngBytes' 4 by 3 default.
    const QByteArray shown = pngBytes(Qt::magenta, 5, 2);
    QString outer;
    QStringList before;
};

TEST_F(UnusualNames, WithoutALastSegmentThePictureShowsButIsNeverCached) {
    // Trailing separators of either kind, dot segments and a bare drive leave no file name the
    // cache may use.
    const QStringList values = {"pics/", "pics\\", "x/..", "x/.", ".", "..", "C:", "./", "../"};
    TfrxDBDataset* dataSet = pictureDataSet(values);
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        server->clearRequests();
        EXPECT_EQ(fetch(*dataSet), shown);
        EXPECT_EQ(fetch(*dataSet), shown);  // nothing kept: asked again, never repeated
        // Two requests per value: one for each fetch.
        EXPECT_EQ(pictureTargets().size(), 2u);
        dataSet->Next();
    }
    // Not even the cache folder is created.
    EXPECT_EQ(written(), QStringList());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(UnusualNames, PathsInNamesNeverLeadOutOfTheCacheFolder) {
    const QStringList values = {"../../evil1.png", "..\\..\\evil2.png", "C:\\x\\..\\evil3.png", "/etc/evil4.png",
                                "d:/evil5.png"};
    TfrxDBDataset* dataSet = pictureDataSet(values);
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(fetch(*dataSet), shown);
        dataSet->Next();
    }
    // Each name is reduced to its last segment inside outer/cache, whatever separators or drive it
    // carries. The cache folder is listed because it is created on the first write.
    EXPECT_EQ(written(), QStringList({"outer/cache", "outer/cache/evil1.png", "outer/cache/evil2.png",
                                      "outer/cache/evil3.png", "outer/cache/evil4.png", "outer/cache/evil5.png"}));
    // The name travels percent-encoded inside the query, slashes included.
    EXPECT_EQ(pictureTargets().front(), "/jx/pictures/shown.png?name=..%2F..%2Fevil1.png");
}

TEST_F(HttpBlobTo, ACopyThatCannotBeWrittenIsDownloadedOnceMoreThenFails) {
    struct Case {
        const char* name;
        std::function<QString()> arrange;  // answers the path named in the failure
    };
    const Case cases[] = {
        {"the file name is taken by a folder",
         [&] {
             // A folder named a.png that holds a child stands where the cache file must go.
             EXPECT_TRUE(QDir().mkpath(cacheDir + "a.png/inner"));
             setCacheFolder(cacheDir);
             return cacheDir + "a.png";
         }},
        {"the cache folder is a file",
         [&] {
             // The blocker file exists as a plain file, so blocker/sub cannot be created as a
             // folder.
             QFile blocker(dir.filePath(QStringLiteral("blocker")));
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             setCacheFolder(blocker.fileName() + "/sub");
             return blocker.fileName() + "/sub";
         }},
    };
    serve(QStringLiteral("a.png"), pngBytes(Qt::red));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        const QString path = c.arrange();
        TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("a.png")});
        try {
            // A failed copy surfaces as a jx::Exception from fetch. Its message starts with the
            // download-error text and names the path that could not be written.
            fetch(*dataSet);
            ADD_FAILURE() << "no failure";
        } catch (const jx::Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("下载图片出错！"))) << e.what();
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        // Two requests: the failed copy causes one repeat download before the exception.
        EXPECT_EQ(pictureTargets(), (std::vector<std::string>(2, "/jx/pictures/a.png")));
    }
    EXPECT_TRUE(boxes.shown().empty());  // the downloads themselves succeeded
}

TEST_F(HttpBlobTo, TheRepeatStartsFromAnEmptyStream) {
    // The first copy fails (a file stands where the cache folder goes); the
    // obstruction is gone before the repeat, whose copy succeeds.
    class ClearedBeforeRepeat : public IPictureDownloader {
    public:
        // Wraps the report's own downloader, so requests still reach the test server.
        ClearedBeforeRepeat(TJxReport& report, QString blocker)
            : FInner(JxReportPictureDownloader(report)), FBlocker(std::move(blocker)) {}
        QString ImagePath() const override { return FInner->ImagePath(); }
        QString SetImagePath() const override { return FInner->SetImagePath(); }
        bool SendStream(const QString& retX, const QString& content, QIODevice& m) override {
            // Just before the second SendStream, which is the repeat, the blocker file is removed
            // so the cache folder can then be created.
            if (++calls == 2) EXPECT_TRUE(QFile::remove(FBlocker));
            return FInner->SendStream(retX, content, m);
        }
        int calls = 0;

    private:
        std::unique_ptr<IPictureDownloader> FInner;
        QString FBlocker;
    };

    const QByteArray red = pngBytes(Qt::red);
    serve(QStringLiteral("a.png"), red);
    QFile blocker(dir.filePath(QStringLiteral("cache")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setCacheFolder(cacheDir);

    ClearedBeforeRepeat downloader(*report, blocker.fileName());
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Calls fetchPicture directly with the wrapper in place of the report's downloader.
    jx::pictures::fetchPicture(QStringLiteral("a.png"), downloader, stream);

    EXPECT_EQ(downloader.calls, 2);
    EXPECT_EQ(stream.data(), red);  // one copy of the picture, not two
    EXPECT_EQ(fileBytes(cacheDir + "a.png"), red);
    EXPECT_EQ(pictureTargets().size(), 2u);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HttpBlobTo, ACacheFileThatCannotBeReadIsDeletedAndDownloadedAgain) {
    const QByteArray red = pngBytes(Qt::red);
    serve(QStringLiteral("a.png"), red);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(cacheDir));
    // The link points to a folder. The fetch replaces the link with a real file and leaves the
    // target folder standing, as the last check shows.
    ASSERT_TRUE(QFile::link(elsewhere, cacheDir + "a.png"));  // exists, but is no file to read
    setCacheFolder(cacheDir);

    EXPECT_EQ(fetch(*pictureDataSet({QStringLiteral("a.png")})), red);
    // One request: the unreadable entry counts as no copy.
    EXPECT_EQ(pictureTargets().size(), 1u);
    EXPECT_FALSE(QFileInfo(cacheDir + "a.png").isSymLink());
    EXPECT_EQ(fileBytes(cacheDir + "a.png"), red);
    EXPECT_TRUE(QFileInfo(elsewhere).isDir());
}

TEST_F(HttpBlobTo, OnlyDatabaseDataSetsOfReportDocumentsFetch) {
    serve(QStringLiteral("a.png"), pngBytes(Qt::red));
    TfrxDBDataset* dataSet = pictureDataSet({QStringLiteral("a.png")});

    TfrxReport plain(&owner);  // an engine report has nowhere to download from
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Neither a plain engine report nor a null report writes anything to the stream.
    dataSet->HttpBlobTo(QStringLiteral("pic"), &plain, stream);
    dataSet->HttpBlobTo(QStringLiteral("pic"), nullptr, stream);
    EXPECT_TRUE(stream.data().isEmpty());

    TfrxUserDataSet user(&owner);
    // A user data set is no database data set, so it fetches nothing.
    EXPECT_TRUE(fetch(user).isEmpty());
    EXPECT_TRUE(pictureTargets().empty());
}

} // namespace
