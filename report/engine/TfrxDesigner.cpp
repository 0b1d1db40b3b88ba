#include "report/engine/TfrxDesigner.h"

namespace {
TfrxDesigner* globalDesigner = nullptr;
}

TfrxDesigner::TfrxDesigner(QObject* owner) : QObject(owner) { globalDesigner = this; }

TfrxDesigner::~TfrxDesigner() {
    // Destroying any designer component clears the reference.
    globalDesigner = nullptr;
}

TfrxDesigner* TfrxDesigner::global() { return globalDesigner; }
