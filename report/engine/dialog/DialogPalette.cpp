#include "report/engine/dialog/DialogPalette.h"

#include "report/engine/dialog/TfrxBevelControl.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxContainerControls.h"
#include "report/engine/dialog/TfrxDateEditControl.h"
#include "report/engine/dialog/TfrxImageControl.h"
#include "report/engine/dialog/TfrxListControls.h"
#include "report/engine/dialog/TfrxTextControls.h"

namespace jx::engine {

const std::vector<DialogPaletteItem>& DialogPalette() {
    static const std::vector<DialogPaletteItem> items{
        {&TfrxLabelControl::staticMetaObject, QStringLiteral("标签"), {65, 13}},
        {&TfrxEditControl::staticMetaObject, QStringLiteral("编辑框"), {121, 21}},
        {&TfrxMaskEditControl::staticMetaObject, QStringLiteral("掩码编辑框"), {121, 21}},
        {&TfrxMemoControl::staticMetaObject, QStringLiteral("多行编辑框"), {185, 89}},
        {&TfrxButtonControl::staticMetaObject, QStringLiteral("按钮"), {75, 25}},
        {&TfrxBitBtnControl::staticMetaObject, QStringLiteral("图形按钮"), {75, 25}},
        {&TfrxSpeedButtonControl::staticMetaObject, QStringLiteral("快捷按钮"), {23, 22}},
        {&TfrxCheckBoxControl::staticMetaObject, QStringLiteral("复选框"), {97, 17}},
        {&TfrxRadioButtonControl::staticMetaObject, QStringLiteral("单选按钮"), {113, 17}},
        {&TfrxComboBoxControl::staticMetaObject, QStringLiteral("下拉框"), {145, 21}},
        {&TfrxListBoxControl::staticMetaObject, QStringLiteral("列表框"), {121, 97}},
        {&TfrxCheckListBoxControl::staticMetaObject, QStringLiteral("复选列表框"), {121, 97}},
        {&TfrxDateEditControl::staticMetaObject, QStringLiteral("日期框"), {145, 21}},
        {&TfrxGroupBoxControl::staticMetaObject, QStringLiteral("分组框"), {185, 105}},
        {&TfrxPanelControl::staticMetaObject, QStringLiteral("面板"), {185, 41}},
        {&TfrxBevelControl::staticMetaObject, QStringLiteral("斜面框"), {50, 50}},
        {&TfrxImageControl::staticMetaObject, QStringLiteral("图像"), {105, 105}},
    };
    return items;
}

QSize DefaultControlSize(const QMetaObject& cls) {
    for (const DialogPaletteItem& item : DialogPalette())
        if (item.cls == &cls) return item.size;
    return {75, 25};
}

} // namespace jx::engine
