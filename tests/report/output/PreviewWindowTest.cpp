// The preview window as users work it: the zoom box names the scale the
// pages are drawn at, pages sit centred on one backdrop, keys page and zoom,
// the side panel holds a thumbnail per page and the buttons take the
// desktop's icon theme, else drawings of ours.
#include "tests/report/prepare/PrepareFixture.h"
#include "tests/support/PrintedOutput.h"
#include "tests/support/RecordingPresenter.h"

#include "report/engine/icons/ThemeIcon.h"
#include "report/engine/output/PreviewPagesView.h"
#include "report/engine/output/TfrxPreviewForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using jx::engine::PreviewPagesView;
using jx::engine::TfrxPreviewForm;
using jx::test::ReportBuilder;

namespace {

class PreviewWindow : public testing::Test {
protected:
    jx::test::RecordedBoxes boxes;
    ReportBuilder b;
    int printEvents = 0;
    QString title = jx::test::UniqueTitle(QStringLiteral("JxPreviewKeys"));
    std::unique_ptr<TfrxPreviewForm> form;

    PreviewWindow() {
        QStringList names;
        for (int i = 1; i <= 70; ++i) names << QStringLiteral("药品%1").arg(i);  // three pages
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("name")}, jx::test::RowsOf(names));
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"));
        b.Report.SetName(title);
        b.Report.PrintOptions.ShowDialog = false;
        b.Report.PreviewOptions.Modal = false;
        b.Report.PreviewOptions.Maximized = false;
        b.Report.OnPrintReport = [this](TfrxReport*) { ++printEvents; };
    }

    void open(const QSize& size = QSize(900, 700)) {
        ASSERT_TRUE(b.Prepare());
        form = std::make_unique<TfrxPreviewForm>(b.Report);
        form->resize(size);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The scale the first page is really drawn at (1.0: its millimetres at
    // the screen's resolution).
    double drawnScale() const {
        PreviewPagesView& view = form->Pages();
        const double mm = form->PreparedPages().Page(0).Width;
        return view.PageRect(0).width() / (mm * view.logicalDpiX() / 25.4);
    }

    void expectBoxAgrees() const {
        const double scale = drawnScale();
        EXPECT_NEAR(scale, form->Zoom(), 0.01);
        EXPECT_EQ(form->ZoomText(), QStringLiteral("%1%").arg(qRound(form->Zoom() * 100)));
    }

    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
};

struct ZoomAtOpen {
    frx::TfrxZoomMode mode;
    double zoom;
};

class PreviewZoomAtOpen : public PreviewWindow, public testing::WithParamInterface<ZoomAtOpen> {};

TEST_P(PreviewZoomAtOpen, TheZoomBoxNamesTheScaleThePagesAreDrawnAt) {
    b.Report.PreviewOptions.ZoomMode = GetParam().mode;
    b.Report.PreviewOptions.Zoom = GetParam().zoom;
    open();
    expectBoxAgrees();
    PreviewPagesView& view = form->Pages();
    if (GetParam().mode == frx::zmPageWidth) EXPECT_NEAR(view.PageRect(0).width(), view.viewport()->width() - 20, 2);
    if (GetParam().mode == frx::zmWholePage) {
        EXPECT_LE(view.PageRect(0).height(), view.viewport()->height());
        EXPECT_LE(view.PageRect(0).width(), view.viewport()->width());
    }
    // Every way of changing the zoom keeps the box right.
    action("actZoomIn")->trigger();
    expectBoxAgrees();
    auto* box = form->findChild<QComboBox*>(QStringLiteral("cbZoom"));
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findText(QStringLiteral("50%")));
    emit box->activated(box->currentIndex());
    EXPECT_DOUBLE_EQ(form->Zoom(), 0.5);
    expectBoxAgrees();
    box->setCurrentIndex(box->findText(QStringLiteral("整页")));
    emit box->activated(box->currentIndex());
    expectBoxAgrees();
    // A fitted zoom follows the window.
    const double fitted = form->Zoom();
    form->resize(form->width(), form->height() + 200);
    QTRY_VERIFY(form->Zoom() > fitted + 0.01);
    expectBoxAgrees();
    // A typed zoom.
    box->lineEdit()->setText(QStringLiteral("80"));
    emit box->lineEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(form->Zoom(), 0.8);
    expectBoxAgrees();
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewZoomAtOpen,
                         testing::Values(ZoomAtOpen{frx::zmDefault, 1.0}, ZoomAtOpen{frx::zmDefault, 0.5},
                                         ZoomAtOpen{frx::zmDefault, 1.3}, ZoomAtOpen{frx::zmPageWidth, 1.0},
                                         ZoomAtOpen{frx::zmWholePage, 1.0}));

TEST_F(PreviewWindow, PagesStayCentredOnOneBackdropAtEveryWidth) {
    b.Report.PreviewOptions.Zoom = 0.5;
    open(QSize(600, 600));
    PreviewPagesView& view = form->Pages();
    for (int width : {600, 1000, 1700}) {
        SCOPED_TRACE(width);
        form->resize(width, 600);
        QTRY_COMPARE(form->width(), width);
        QWidget* canvas = view.Canvas();
        // The canvas under the pages covers the whole view: no second colour.
        EXPECT_GE(canvas->width(), view.viewport()->width());
        EXPECT_GE(canvas->height(), view.viewport()->height());
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
        const QRect page = view.PageRect(0).translated(canvas->pos());
        const int left = page.left(), right = view.viewport()->width() - page.right() - 1;
        EXPECT_LE(std::abs(left - right), 1) << left << " / " << right;
    }
}

TEST_F(PreviewWindow, KeysPageAndZoom) {
    b.Report.PreviewOptions.Zoom = 1.0;
    open();
    ASSERT_EQ(form->PageCount(), 3);
    PreviewPagesView& view = form->Pages();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    for (const Key& k : {Key{Qt::Key_PageDown, {}, 1}, Key{Qt::Key_PageDown, {}, 2}, Key{Qt::Key_PageDown, {}, 2},
                         Key{Qt::Key_PageUp, {}, 1}, Key{Qt::Key_Home, {}, 0}, Key{Qt::Key_End, {}, 2}}) {
        QTest::keyClick(form.get(), k.key, k.modifiers);
        EXPECT_EQ(view.CurrentPage(), k.page) << QKeySequence(k.key).toString().toStdString();
    }
    QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 0.75);
    QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 1.0);
    expectBoxAgrees();

    // Ctrl+wheel zooms in steps; the wheel alone scrolls.
    const QPoint at = view.viewport()->rect().center();
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 1.5);
    expectBoxAgrees();
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 0.75);
    expectBoxAgrees();
    const int scrolled = view.verticalScrollBar()->value();
    wheel(-120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 0.75);
    EXPECT_NE(view.verticalScrollBar()->value(), scrolled);

    // Ctrl+F goes to the find box.
    auto* find = form->findChild<QLineEdit*>(QStringLiteral("edFind"));
    ASSERT_NE(find, nullptr);
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find->hasFocus());

    // Ctrl+P prints through the report.
    if (!jx::test::HaveDefaultPrinter()) return;
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printEvents, 1);
    for (const auto& shown : boxes.shown()) ADD_FAILURE() << shown.text.toStdString();
    EXPECT_EQ(jx::test::RemovePrintedPdfs(title), 1);
}

TEST_F(PreviewWindow, TheSidePanelHoldsAThumbnailPerPageThatFollowsThePages) {
    b.Report.PreviewOptions.ThumbnailVisible = true;
    open();
    auto* panel = form->findChild<QTabWidget*>(QStringLiteral("sidePanel"));
    auto* thumbnails = form->findChild<QListWidget*>(QStringLiteral("thumbnails"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentWidget(), thumbnails);
    ASSERT_EQ(thumbnails->count(), form->PageCount());
    const jx::engine::PreparedPage& page = form->PreparedPages().Page(0);
    for (int i = 0; i < thumbnails->count(); ++i) {
        SCOPED_TRACE(i);
        const QImage image = thumbnails->item(i)->icon().pixmap(thumbnails->iconSize()).toImage();
        ASSERT_FALSE(image.isNull());
        // The page's shape, and its text drawn on it.
        EXPECT_NEAR(double(image.width()) / image.height(), page.Width / page.Height, 0.05);
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x) inked = qGray(image.pixel(x, y)) < 230;  // the rows' text, grey at this size
        EXPECT_TRUE(inked);
    }
    thumbnails->setCurrentRow(2);
    EXPECT_EQ(form->Pages().CurrentPage(), 2);
    form->GoToPage(1);
    EXPECT_EQ(thumbnails->currentRow(), 1);
}

TEST_F(PreviewWindow, ButtonsTakeTheIconThemeElseOurDrawings) {
    // Every button has a picture; the names the window asks for are all
    // bundled and render.
    open();
    const QStringList names{QStringLiteral("document-print"), QStringLiteral("zoom-in"), QStringLiteral("zoom-out"),
                            QStringLiteral("go-first"), QStringLiteral("go-previous"), QStringLiteral("go-next"),
                            QStringLiteral("go-last"), QStringLiteral("edit-find"), QStringLiteral("document-save"),
                            QStringLiteral("document-open"), QStringLiteral("window-close")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(jx::engine::hasBundledIcon(name));
        EXPECT_FALSE(QIcon(QStringLiteral(":/jx/icons/%1.svg").arg(name)).pixmap(24).isNull());
    }
    for (QAction* a : form->findChild<QToolBar*>(QStringLiteral("toolbar"))->actions())
        if (a->objectName().startsWith(QLatin1String("act"))) EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    form.reset();

    // A desktop theme that has a print icon wins over ours.
    QTemporaryDir themes;
    ASSERT_TRUE(themes.isValid());
    QDir root(themes.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("jxtest/24x24/actions")));
    QFile index(root.filePath(QStringLiteral("jxtest/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=jxtest\nDirectories=24x24/actions\n\n[24x24/actions]\nSize=24\nType=Fixed\n");
    index.close();
    QImage red(24, 24, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(root.filePath(QStringLiteral("jxtest/24x24/actions/document-print.png"))));
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("jxtest"));
    open();
    const QImage print = action("actPrint")->icon().pixmap(24).toImage();
    const QImage zoom = action("actZoomIn")->icon().pixmap(24).toImage();
    form.reset();
    QIcon::setThemeName(oldTheme);
    QIcon::setThemeSearchPaths(oldPaths);
    EXPECT_EQ(print.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_NE(zoom.pixelColor(12, 12), QColor(Qt::red));  // not in that theme: ours
    EXPECT_FALSE(zoom.isNull());
}

} // namespace
