#include "report/engine/TfrxPage.h"

TfrxPage::TfrxPage(QObject* owner) : TfrxComponent(owner) {}
TfrxPage::~TfrxPage() = default;
