#pragma once
// The engine's texts that the designer window shows, by their resource names.
#include <QString>
#include <QStringView>
#include <utility>

namespace jx::engine {

// Words in front of the template name in the designer's caption.
inline const QString kSchemeCaptionPrefix = QStringLiteral("Nerova打印 - ");
// The designer's save question (the preview designer asks dsSavePreviewChanges).
inline const QString kSaveSchemeQuestion = QStringLiteral("是否保存当前打印方案？");
// The template files of the import and export commands.
inline const QString kTemplateFileFilter = QStringLiteral("报表文件 (*.rpt)|*.rpt|");
inline const QString kTemplateFileExtension = QStringLiteral(".rpt");
inline const QString kImportExportMenu = QStringLiteral("导入导出");
inline const QString kImportReport = QStringLiteral("导入报表");
inline const QString kExportReport = QStringLiteral("导出报表");
// DesignReport on a report that a designer already shows.
inline const QString kAlreadyInDesigner = QStringLiteral("报表已在设计器中打开");

namespace detail {
inline constexpr std::pair<const char16_t*, const char16_t*> kDesignerTexts[] = {
    {u"mbConfirm", u"确认"},
    {u"mbError", u"错误"},
    {u"mbInfo", u"信息"},
    {u"dsSavePreviewChanges", u"是否保存对预览页的修改？"},
    {u"dsCantLoad", u"无法加载文件"},
    {u"dsRepFilter", u"报表 (*.fr3)|*.fr3|"},
    {u"dsNoDialogPages", u"本引擎不支持对话框页"},
    {u"dsNoReportPage", u"请先选择一个报表页"},
    {u"mnFile", u"文件(&F)"},
    {u"mnEdit", u"编辑(&E)"},
    {u"mnView", u"视图(&V)"},
    {u"mnRecentFiles", u"最近的文件"},
    {u"tbStandard", u"标准"},
    {u"tbObjects", u"对象"},
    {u"dkObjectTree", u"报表树"},
    {u"dkInspector", u"属性"},
    {u"dkDataTree", u"数据"},
    {u"tabDesign", u"设计"},
    {u"tabCode", u"代码"},
    {u"NewItemCmd", u"新建..."},
    {u"NewReportCmd", u"新建报表"},
    {u"NewPageCmd", u"新建页"},
    {u"NewDialogCmd", u"新建对话框"},
    {u"OpenCmd", u"打开..."},
    {u"SaveCmd", u"保存"},
    {u"SaveAsCmd", u"另存为..."},
    {u"PreviewCmd", u"预览"},
    {u"PageSettingsCmd", u"页面设置..."},
    {u"ExitCmd", u"退出"},
    {u"UndoCmd", u"撤销"},
    {u"RedoCmd", u"重做"},
    {u"CutCmd", u"剪切"},
    {u"CopyCmd", u"复制"},
    {u"PasteCmd", u"粘贴"},
    {u"DeleteCmd", u"删除"},
    {u"SelectAllCmd", u"全选"},
    {u"ShowObjectTreeCmd", u"报表树"},
    {u"ShowInspectorCmd", u"属性"},
    {u"ShowDataTreeCmd", u"数据"},
    {u"ShowStandardTBCmd", u"标准工具栏"},
    {u"ShowObjectsTBCmd", u"对象工具栏"},
    {u"dsModified", u"已修改"},
    {u"dsSaveTitle", u"保存报表"},
    {u"dsOpenTitle", u"打开报表"},
};
} // namespace detail

// The engine's text of that name; an unknown name answers itself.
inline QString frxGet(QStringView name) {
    for (const auto& [key, text] : detail::kDesignerTexts)
        if (name == QStringView(key)) return QString::fromUtf16(text);
    return name.toString();
}

} // namespace jx::engine
