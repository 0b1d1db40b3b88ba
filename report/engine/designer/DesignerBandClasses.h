#pragma once
// The band classes of the engine in the order a report page lays them out,
// with the captions the designer shows for them.
#include <QString>
#include <vector>

class QMetaObject;

namespace jx::engine {

struct DesignerBandClass {
    const QMetaObject* meta = nullptr;
    QString caption;
};

// Report title, page header, column header, header, group header, master,
// detail and subdetail data, group footer, footer, column footer, summary,
// page footer, child.
const std::vector<DesignerBandClass>& designerBandClasses();

// The caption of a band class (its own class name when it is no engine band).
QString designerBandCaption(const QMetaObject& meta);

} // namespace jx::engine
