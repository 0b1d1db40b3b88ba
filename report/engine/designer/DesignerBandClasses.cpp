/*
 * Keeps one table of band metaobjects with the captions the designer shows for them. The table is
 * built on first use, and a caption is looked up by comparing metaobject addresses.
 */
#include "report/engine/designer/DesignerBandClasses.h"

#include "report/engine/TfrxBands.h"

namespace jx::engine {

const std::vector<DesignerBandClass>& designerBandClasses() {
    // A function-local static: built once, with initialisation made thread-safe by the language,
    // and shared by every caller.
    static const std::vector<DesignerBandClass> classes = {
        {&TfrxReportTitle::staticMetaObject, QStringLiteral("报表标题")},
        {&TfrxPageHeader::staticMetaObject, QStringLiteral("页眉")},
        {&TfrxColumnHeader::staticMetaObject, QStringLiteral("栏头")},
        {&TfrxHeader::staticMetaObject, QStringLiteral("表头")},
        {&TfrxGroupHeader::staticMetaObject, QStringLiteral("分组头")},
        {&TfrxMasterData::staticMetaObject, QStringLiteral("主数据")},
        {&TfrxDetailData::staticMetaObject, QStringLiteral("从数据")},
        {&TfrxSubdetailData::staticMetaObject, QStringLiteral("次从数据")},
        {&TfrxGroupFooter::staticMetaObject, QStringLiteral("分组尾")},
        {&TfrxFooter::staticMetaObject, QStringLiteral("表尾")},
        {&TfrxColumnFooter::staticMetaObject, QStringLiteral("栏尾")},
        {&TfrxReportSummary::staticMetaObject, QStringLiteral("报表合计")},
        {&TfrxPageFooter::staticMetaObject, QStringLiteral("页脚")},
        {&TfrxChild::staticMetaObject, QStringLiteral("子区域")},
    };
    return classes;
}

QString designerBandCaption(const QMetaObject& meta) {
    for (const DesignerBandClass& c : designerBandClasses())
        if (c.meta == &meta) return c.caption;
    return QLatin1String(meta.className());
}

} // namespace jx::engine
