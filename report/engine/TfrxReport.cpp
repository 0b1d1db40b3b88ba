#include "report/engine/TfrxReport.h"

TfrxReport::TfrxReport(QObject* owner) : QObject(owner) {}
TfrxReport::~TfrxReport() = default;
