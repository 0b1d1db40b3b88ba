#include "report/engine/TfrxReport.h"

#include <QIODevice>

TfrxReport::TfrxReport(QObject* owner) : QObject(owner) {}
TfrxReport::~TfrxReport() = default;

void TfrxReport::SaveToStream(QIODevice& stream) const {
    stream.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport/>\n");
}
