#pragma once
// What the designer calls a class of report objects ("文本" for memos,
// "主数据" for master data bands): the caption of the nearest class that
// has one, else the class name.
#include <QString>

class QMetaObject;

namespace jx::engine {

QString InspectorClassCaption(const QMetaObject& meta);

} // namespace jx::engine
