#pragma once
// The units of the template file. Our objects keep millimetres (positions,
// sizes, gaps), points (fonts, frame lines); the file counts screen units
// of 96 per inch for objects and millimetres for paper and margins. Each
// measured property is listed here by class and name; a property that is
// not listed is written as it stands.
#include <QString>

struct QMetaObject;

namespace jx::engine {

enum class FileUnit {
    AsIs,         // the file and the object use the same unit
    ScreenToMm,   // file: 1/96 inch, object: mm
    ScreenToPoint // file: 1/96 inch, object: points
};

// The unit of a stored property ("Left", "Frame.Width") of objects of that
// class (base classes are looked up too).
FileUnit fileUnitOf(const QMetaObject& meta, const QString& property);

double fileToObject(FileUnit unit, double fileValue);
double objectToFile(FileUnit unit, double objectValue);

} // namespace jx::engine
