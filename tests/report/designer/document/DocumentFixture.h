#pragma once
// A report with a data page and one report page, the designer's document on
// it and the design surface shown offscreen.
#include "tests/support/RecordingPresenter.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/registry/ClassRegistry.h"

#include <QBuffer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A data set class of another library, as the designer meets it: known only
// through its meta object.
class TJxTestQuery : public TfrxDataSet {
    Q_OBJECT
    Q_PROPERTY(QString Statement MEMBER Statement)
public:
    Q_INVOKABLE explicit TJxTestQuery(QObject* owner = nullptr) : TfrxDataSet(owner) {}
    QString Statement;
    QStringList GetFieldList() const override { return {QStringLiteral("Qty"), QStringLiteral("Name")}; }
};

// A data set class nobody registered: templates cannot hold it.
class TJxUnregisteredSet : public TfrxDataSet {
    Q_OBJECT
public:
    using TfrxDataSet::TfrxDataSet;
};

class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        jx::engine::ClassRegistry::instance().registerClass<TJxTestQuery>();
        report.NewReport();
        document = std::make_unique<jx::engine::DesignerDocument>(report);
        workspace = std::make_unique<jx::engine::DesignerWorkspace>(*document);
        workspace->resize(1000, 1200);
        workspace->show();
    }

    QByteArray Bytes() const {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        report.SaveToStream(buffer);
        return buffer.data();
    }

    TfrxReportPage& Page() const { return *qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1"))); }

    template <typename T>
    T* Find(const QString& name) const {
        return qobject_cast<T*>(report.FindObject(name));
    }

    TfrxMasterData* AddMaster() {
        return qobject_cast<TfrxMasterData*>(document->InsertObject(TfrxMasterData::staticMetaObject));
    }

    TfrxMemoView* AddMemo(TfrxBand* band, const QRectF& bounds) {
        return qobject_cast<TfrxMemoView*>(document->InsertObject(TfrxMemoView::staticMetaObject, band, bounds));
    }

    // A master data band of that height, laid out on the page.
    TfrxMasterData* AddMaster(double heightMm) {
        TfrxMasterData* band = AddMaster();
        band->SetHeight(heightMm);
        document->ArrangeBands(Page());
        return band;
    }

    // A left-button drag on the surface, through its middle.
    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mousePress(&Canvas(), Qt::LeftButton, mods, from);
        QTest::mouseMove(&Canvas(), (from + to) / 2);
        QTest::mouseMove(&Canvas(), to);
        QTest::mouseRelease(&Canvas(), Qt::LeftButton, mods, to);
    }

    QWidget& Canvas() const { return workspace->Canvas(); }
    // Canvas point of a point given in mm on the current page.
    QPoint At(double xMm, double yMm) const { return workspace->CanvasPointOf(QPointF(xMm, yMm)); }
    // Canvas point inside a view or band, mm from its top left paper corner.
    QPoint Inside(const TfrxReportComponent& c, double dx = 4, double dy = 4) const {
        return At(Page().LeftMargin + c.AbsLeft() + dx, Page().TopMargin + c.AbsTop() + dy);
    }

    jx::test::RecordedBoxes boxes;
    TfrxReport report{nullptr};
    std::unique_ptr<jx::engine::DesignerDocument> document;
    std::unique_ptr<jx::engine::DesignerWorkspace> workspace;
};
