#pragma once
// The paper of a prepared page as Qt's page layout, without margins: pages
// are drawn from the paper's corner.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QPageLayout>

namespace jx::engine {

QPageLayout PageLayoutOf(const PreparedPage& page);

} // namespace jx::engine
