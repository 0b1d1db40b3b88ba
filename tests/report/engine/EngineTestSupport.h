#pragma once
// Helpers shared by the engine tests: readable QStrings in failures, template
// bytes of a report, loading from bytes, and the shape of a report's tree.
#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "tests/support/QtPrinters.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <ostream>


namespace jx::test {

QByteArray saved(const TfrxReport& report);
void loadBytes(TfrxReport& report, const QByteArray& bytes);

// "TfrxDataPage:Data(...) TfrxReportPage:Page1(TfrxMasterData:MasterData1(...))"
QString treeOf(const TfrxComponent& parent);

// Every stored property of every object (and of the report), as text:
// "Memo1.Font.Name=宋体" lines in template order.
QStringList propertyDump(const TfrxReport& report);

// Bytes of a picture of that format ("PNG", "JPEG", "BMP", "GIF") drawn by QImage.
QByteArray pictureBytes(const char* format, int width = 8, int height = 6);

// A new object of class T named name, owned by parent from the start, so a
// name the report refuses leaves nothing to free twice.
template <typename T>
T* addChild(TfrxComponent& parent, const QString& name) {
    auto object = std::make_unique<T>();
    object->SetParent(&parent);
    T* raw = object.release();
    raw->SetName(name);
    return raw;
}

} // namespace jx::test
