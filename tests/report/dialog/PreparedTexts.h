#pragma once
// What the prepared pages of a report show of one view.
#include "report/engine/TfrxReport.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QStringList>

namespace jx::test {

// Texts of a view on the prepared pages, in order.
inline QStringList textsOf(TfrxReport& report, const QString& view) {
    QStringList texts;
    const engine::TfrxPreviewPages& pages = report.PreviewPages();
    for (int p = 0; p < pages.Count(); ++p)
        for (const engine::PreparedObject& o : pages.Page(p).Objects)
            if (o.Name == view) texts << o.Text;
    return texts;
}

} // namespace jx::test
