#pragma once
// The scan dialog as the WebSocket object uses it.
#include <QString>
#include <optional>

class QWidget;

namespace jx {

// Shows the scan dialog modally. Gives the path of the last saved scan when
// the user leaves with OK, nothing on Cancel or the close box.
std::optional<QString> RunScanDialog(QWidget* parent = nullptr);

} // namespace jx
