#include "report/engine/dialog/DialogClasses.h"

#include "report/engine/dialog/TfrxBevelControl.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxContainerControls.h"
#include "report/engine/dialog/TfrxDateEditControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxImageControl.h"
#include "report/engine/dialog/TfrxListControls.h"
#include "report/engine/dialog/TfrxTextControls.h"
#include "report/engine/registry/ClassRegistry.h"

namespace jx::engine {

void registerDialogClasses(ClassRegistry& registry) {
    registry.registerClass<TfrxDialogPage>();
    registry.registerClass<TfrxLabelControl>();
    registry.registerClass<TfrxEditControl>();
    registry.registerClass<TfrxMaskEditControl>();
    registry.registerClass<TfrxMemoControl>();
    registry.registerClass<TfrxButtonControl>();
    registry.registerClass<TfrxBitBtnControl>();
    registry.registerClass<TfrxSpeedButtonControl>();
    registry.registerClass<TfrxCheckBoxControl>();
    registry.registerClass<TfrxRadioButtonControl>();
    registry.registerClass<TfrxComboBoxControl>();
    registry.registerClass<TfrxListBoxControl>();
    registry.registerClass<TfrxCheckListBoxControl>();
    registry.registerClass<TfrxDateEditControl>();
    registry.registerClass<TfrxGroupBoxControl>();
    registry.registerClass<TfrxPanelControl>();
    registry.registerClass<TfrxBevelControl>();
    registry.registerClass<TfrxImageControl>();
    registry.registerConstants(frxdlg::staticMetaObject);
}

} // namespace jx::engine
