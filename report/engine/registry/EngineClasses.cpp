#include "report/engine/registry/EngineClasses.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDMPPage.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/dialog/DialogClasses.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/views/TfrxBarCodeView.h"
#include "report/engine/views/TfrxBarcode2DView.h"
#include "report/engine/views/TfrxCheckBoxView.h"
#include "report/engine/views/TfrxDMPMemoView.h"
#include "report/engine/views/TfrxGradientView.h"
#include "report/engine/views/TfrxSubreport.h"

namespace jx::engine {

void registerEngineClasses(ClassRegistry& registry) {
    registry.registerClass<TfrxDataPage>();
    registry.registerClass<TfrxReportPage>();
    registry.registerClass<TfrxDMPPage>();

    registry.registerClass<TfrxReportTitle>();
    registry.registerClass<TfrxReportSummary>();
    registry.registerClass<TfrxPageHeader>();
    registry.registerClass<TfrxPageFooter>();
    registry.registerClass<TfrxColumnHeader>();
    registry.registerClass<TfrxColumnFooter>();
    registry.registerClass<TfrxHeader>();
    registry.registerClass<TfrxFooter>();
    registry.registerClass<TfrxMasterData>();
    registry.registerClass<TfrxDetailData>();
    registry.registerClass<TfrxSubdetailData>();
    registry.registerClass<TfrxGroupHeader>();
    registry.registerClass<TfrxGroupFooter>();
    registry.registerClass<TfrxChild>();
    registry.registerClass<TfrxOverlay>();

    registry.registerClass<TfrxMemoView>();
    registry.registerClass<TfrxSysMemoView>();
    registry.registerClass<TfrxPictureView>();
    registry.registerClass<TfrxLineView>();
    registry.registerClass<TfrxShapeView>();
    registry.registerClass<TfrxBarCodeView>();
    registry.registerClass<TfrxBarcode2DView>();
    registry.registerClass<TfrxCrossView>();
    registry.registerClass<TfrxDBCrossView>();
    registry.registerClass<TfrxGradientView>();
    registry.registerClass<TfrxCheckBoxView>();
    registry.registerClass<TfrxSubreport>();
    registry.registerClass<TfrxDMPMemoView>();
    registry.registerClass<TfrxDMPLineView>();
    registry.registerClass<TfrxDMPCommand>();
    // Their enumerations as script constants (Gradient1.Style := gsVertical).
    registry.registerConstants(frxbar::staticMetaObject);
    registry.registerConstants(frxfill::staticMetaObject);
    registry.registerConstants(frxchk::staticMetaObject);
    registry.registerConstants(frxdmp::staticMetaObject);

    registry.registerClass<TfrxUserDataSet>();

    registerDialogClasses(registry);
}

} // namespace jx::engine
