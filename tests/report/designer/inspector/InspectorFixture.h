#pragma once
// A small report in a designer document with an object inspector on it:
// a master data band with two memos and a shape, a user data set on the data
// page. Objects are looked up by name after every step, since undo re-creates
// them.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/ObjectInspector.h"
#include "report/engine/template/StoredProperty.h"
#include "tests/support/RecordingPresenter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace jx::test {

template <typename T>
T* place(TfrxComponent* parent, const QString& name) {
    auto object = std::make_unique<T>();
    object->SetParent(parent);
    T* placed = object.release();  // owned by its parent from here on
    placed->SetName(name);
    return placed;
}

// Answers the next modal dialog of type Dialog from inside its event loop.
// The returned flag tells whether it was seen.
template <typename Dialog>
std::shared_ptr<bool> answerNextDialog(std::function<void(Dialog&)> answer) {
    auto seen = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(10000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, deadline, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            *seen = true;
            timer->deleteLater();
            timer->stop();
            answer(*dialog);
        } else if (deadline->hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return seen;
}

class InspectorFixture : public ::testing::Test {
protected:
    InspectorFixture() {
        report.NewReport();
        band = place<TfrxMasterData>(page(), QStringLiteral("MasterData1"));
        band->SetBounds(0, 20, 190, 10);
        auto* memo = place<TfrxMemoView>(band, QStringLiteral("Memo1"));
        memo->SetBounds(10, 0, 50, 6);
        memo->SetText(QStringLiteral("Hello"));
        memo->HAlign = frx::haRight;
        memo->Font.Size = 12;
        auto* memo2 = place<TfrxMemoView>(band, QStringLiteral("Memo2"));
        memo2->SetBounds(70, 0, 50, 6);
        auto* shape = place<TfrxShapeView>(band, QStringLiteral("Shape1"));
        shape->SetBounds(10, 0, 30, 6);
        auto* users = place<TfrxUserDataSet>(report.DataPage(), QStringLiteral("Users"));
        users->setUserName(QStringLiteral("Users"));
        users->Fields = QStringList{QStringLiteral("Name"), QStringLiteral("Age")};
        report.DataSets().Add(users);
        report.Modified = false;
        document = std::make_unique<engine::DesignerDocument>(report);
        inspector = std::make_unique<engine::ObjectInspector>(*document, nullptr);
    }

    TfrxReportPage* page() const {
        return qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    }
    template <typename T = TfrxComponent>
    T* object(const QString& name) const {
        return qobject_cast<T*>(report.FindObject(name));
    }
    void select(const QStringList& names) {
        QList<TfrxComponent*> objects;
        for (const QString& name : names) objects << object(name);
        document->Select(objects);
    }
    // A stored property of an object as templates write it.
    QString stored(const QString& objectName, const QString& property) const {
        const TfrxComponent* o = object(objectName);
        if (!o) return QStringLiteral("<no object %1>").arg(objectName);
        const auto properties = engine::storedProperties(*o->metaObject());
        const engine::StoredProperty* p = engine::findStoredProperty(properties, property);
        return p ? p->text(*o) : QStringLiteral("<no property %1>").arg(property);
    }
    // The inspector row of a property by its captions ("Font.Size",
    // "Frame.Typ.ftTop"), or null.
    QTreeWidgetItem* row(const QString& path) const {
        QTreeWidget& grid = inspector->Grid();
        QTreeWidgetItem* found = nullptr;
        for (const QString& caption : path.split(QLatin1Char('.'))) {
            const int count = found ? found->childCount() : grid.topLevelItemCount();
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* item = found ? found->child(i) : grid.topLevelItem(i);
                if (item->text(0) == caption) next = item;
            }
            if (!next) return nullptr;
            found = next;
        }
        return found;
    }
    QString shown(const QString& path) const {
        const QTreeWidgetItem* item = row(path);
        return item ? item->text(1) : QStringLiteral("<no row %1>").arg(path);
    }

    TfrxReport report{nullptr};
    TfrxMasterData* band = nullptr;
    std::unique_ptr<engine::DesignerDocument> document;
    std::unique_ptr<engine::ObjectInspector> inspector;
};

} // namespace jx::test
