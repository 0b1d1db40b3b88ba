#pragma once
// The designer's edits of dialog controls. Controls are placed in screen
// pixels relative to their page or container; the designer's edits come in
// millimetres and land on whole pixels, as Windows keeps them.
#include <QRectF>
#include <memory>

class TfrxComponent;
class TfrxDialogControl;
class TfrxDialogPage;

namespace jx::engine {

void moveDialogControl(TfrxDialogControl& control, double dxMm, double dyMm);
// Moves the control's edges; an edge dragged past the opposite one stops
// there.
void adjustDialogControl(TfrxDialogControl& control, double dLeftMm, double dTopMm, double dRightMm,
                         double dBottomMm);
// Puts a new control into `container` (a dialog page or a container
// control) at `boundsMm` from the container's origin (an empty size: the
// class's default size), with a unique name, and a caption of that name
// where the control shows one. Answers the control, now owned by the
// container.
// Grows or shrinks a dialog page's form by millimetres at its right and
// bottom edges (its client area too where the template stores it).
void resizeDialogForm(TfrxDialogPage& page, double dwMm, double dhMm);
// Gives the control (already in the report) the first free name of its
// kind as Windows names controls: Edit1, Button1 (the class name without
// "Tfrx" and "Control").
void nameDialogControl(TfrxDialogControl& control);
TfrxDialogControl* placeDialogControl(std::unique_ptr<TfrxComponent> control, TfrxComponent& container,
                                      const QRectF& boundsMm);

} // namespace jx::engine
