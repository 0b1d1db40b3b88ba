#pragma once
// The designer's clipboard format: copied bands, views, data sets and
// dialog controls as a template of their own. The fragment report holds a
// data page with the data sets, a first report page with the bands, a
// second one whose only band (a child band) holds the views, and a dialog
// page with the controls; none of these holders has a name.
// Only objects of registered classes travel, as in any template.
#include <QByteArray>
#include <QList>
#include <memory>

class TfrxComponent;
class TfrxReport;

namespace jx::engine {

// Template bytes of copies of the objects (bands, views, data sets and
// dialog controls; anything else is left out).
QByteArray writeObjectsFragment(const QList<TfrxComponent*>& objects);

struct DesignerFragment {
    std::unique_ptr<TfrxReport> holder;  // owns the objects below
    QList<TfrxComponent*> bands;
    QList<TfrxComponent*> views;
    QList<TfrxComponent*> dataSets;
    QList<TfrxComponent*> controls;
    bool empty() const { return bands.isEmpty() && views.isEmpty() && dataSets.isEmpty() && controls.isEmpty(); }
};

// Reads such bytes; throws jx::Exception when they are no fragment.
DesignerFragment readObjectsFragment(const QByteArray& bytes);

} // namespace jx::engine
