#include "report/engine/TfrxDesigner.h"
#include <utility>

namespace {
TfrxDesigner* globalDesigner = nullptr;
}

TfrxDesigner::TfrxDesigner(QObject* owner) : QObject(owner) { globalDesigner = this; }

TfrxDesigner::~TfrxDesigner() {
    // Destroying any designer component clears the reference.
    globalDesigner = nullptr;
}

TfrxDesigner* TfrxDesigner::global() { return globalDesigner; }

TfrxDesigner* TfrxDesigner::exchangeGlobal(TfrxDesigner* designer) { return std::exchange(globalDesigner, designer); }
