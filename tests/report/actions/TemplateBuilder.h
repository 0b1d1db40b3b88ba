#pragma once
// Builds engine templates for tests: a data page with server SQL data sets,
// a report page with data bands and memos, saved as the engine saves them.
#include "report/TemplateText.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/query/TJxQuery.h"

#include <QBuffer>
#include <QObject>
#include <memory>

namespace jx::test {

// A new object of class T under parent, named.
template <typename T>
T* placeObject(TfrxComponent* parent, const QString& name) {
    auto object = std::make_unique<T>();
    object->SetParent(parent);
    T* placed = object.release();  // owned by its parent from here on
    placed->SetName(name);
    return placed;
}

class TemplateBuilder {
public:
    TemplateBuilder() {
        TJxQuery::Register();
        report.NewReport();
    }

    TJxQuery* query(const QString& name, const QStringList& sql) {
        auto* q = place<TJxQuery>(report.DataPage(), name);
        q->setSQL(sql);
        return q;
    }
    TfrxMasterData* band(const QString& name, const QString& dataSetName, double top = 10) {
        auto* b = place<TfrxMasterData>(page(), name);
        b->SetDataSetName(dataSetName);
        b->SetBounds(0, top, 190, 8);
        return b;
    }
    TfrxMemoView* memo(TfrxComponent* parent, const QString& name, const QString& dataSetName,
                       const QString& dataField, const QString& text = QString()) {
        auto* m = place<TfrxMemoView>(parent, name);
        m->SetDataSetName(dataSetName);
        m->DataField = dataField;
        m->SetText(text);
        m->SetBounds(0, 0, 180, 6);
        return m;
    }

    TfrxReportPage* page() const { return qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1"))); }

    // The template as the engine writes it, and as the server stores it.
    QByteArray bytes() const {
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        report.SaveToStream(stream);
        return stream.data();
    }
    QByteArray text() const { return TemplateText::encode(bytes()); }

    QObject owner;
    TfrxReport report{&owner};

private:
    template <typename T>
    T* place(TfrxComponent* parent, const QString& name) {
        return placeObject<T>(parent, name);
    }
};

} // namespace jx::test
