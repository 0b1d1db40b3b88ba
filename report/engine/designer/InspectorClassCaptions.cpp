#include "report/engine/designer/InspectorClassCaptions.h"

#include <QMetaObject>

namespace jx::engine {

QString InspectorClassCaption(const QMetaObject& meta) {
    static const struct {
        const char* className;
        const char* caption;
    } captions[] = {
        {"TfrxReport", "报表"},
        {"TfrxDataPage", "数据页"},
        {"TfrxReportPage", "报表页"},
        {"TfrxPage", "页"},
        {"TfrxReportTitle", "报表标题"},
        {"TfrxReportSummary", "报表合计"},
        {"TfrxPageHeader", "页眉"},
        {"TfrxPageFooter", "页脚"},
        {"TfrxColumnHeader", "栏头"},
        {"TfrxColumnFooter", "栏脚"},
        {"TfrxHeader", "表头"},
        {"TfrxFooter", "表脚"},
        {"TfrxMasterData", "主数据"},
        {"TfrxDetailData", "明细数据"},
        {"TfrxSubdetailData", "子明细数据"},
        {"TfrxDataBand", "数据栏"},
        {"TfrxGroupHeader", "分组头"},
        {"TfrxGroupFooter", "分组脚"},
        {"TfrxChild", "子栏"},
        {"TfrxBand", "栏"},
        {"TfrxMemoView", "文本"},
        {"TfrxCustomMemoView", "文本"},
        {"TfrxPictureView", "图片"},
        {"TfrxLineView", "线条"},
        {"TfrxShapeView", "图形"},
        {"TfrxBarCodeView", "条码"},
        {"TfrxBarcode2DView", "二维码"},
        {"TfrxGradientView", "渐变"},
        {"TfrxCheckBoxView", "复选框"},
        {"TfrxSubreport", "子报表"},
        {"TfrxDMPMemoView", "点阵文本"},
        {"TfrxDMPPage", "点阵页"},
        {"TfrxView", "对象"},
        {"TJxQuery", "自定义数据集"},
        {"TfrxDBDataset", "数据库数据集"},
        {"TfrxUserDataSet", "用户数据集"},
        {"TfrxDataSet", "数据集"},
    };
    for (const QMetaObject* m = &meta; m; m = m->superClass())
        for (const auto& c : captions)
            if (qstrcmp(m->className(), c.className) == 0) return QString::fromUtf8(c.caption);
    return QString::fromLatin1(meta.className());
}

} // namespace jx::engine
