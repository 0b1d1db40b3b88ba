#include "report/engine/designer/PropertyEditorKinds.h"

#include "report/engine/TfrxComponent.h"
#include "platform/core/Exception.h"
#include "platform/desktop/FileDialog.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/designer/PropertyEditorText.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"

#include <QColorDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>

namespace jx::engine {

namespace {

std::optional<StoredProperty> member(const TfrxComponent& component, const QString& group, const char* name) {
    return PropertyEditorStoredProperty(component, group + QLatin1Char('.') + QLatin1String(name));
}

bool isGroup(const TfrxComponent& component, const QString& name) {
    const QString prefix = name + QLatin1Char('.');
    for (const StoredProperty& p : storedProperties(*component.metaObject()))
        if (p.name.startsWith(prefix)) return true;
    return false;
}

bool runMemoEditor(QWidget* owner, TfrxMemoView& memo, QString& text) {
    TfrxMemoEditorForm form(owner);
    form.SetMemoView(&memo);
    if (form.exec() != QDialog::Accepted) return false;
    text = form.Text();
    return true;
}

template <typename Editor>
bool askThenApply(Editor& editor) {
    if (!editor.Ask()) return false;
    if (editor.Component()) editor.ApplyTo(*editor.Component());
    return true;
}

} // namespace

QStringList PropertyEditorColorNames() {
    return {QStringLiteral("clNone"), QStringLiteral("black"),  QStringLiteral("maroon"), QStringLiteral("green"),
            QStringLiteral("olive"),  QStringLiteral("navy"),   QStringLiteral("purple"), QStringLiteral("teal"),
            QStringLiteral("gray"),   QStringLiteral("silver"), QStringLiteral("red"),    QStringLiteral("lime"),
            QStringLiteral("yellow"), QStringLiteral("blue"),   QStringLiteral("fuchsia"), QStringLiteral("aqua"),
            QStringLiteral("white")};
}

// --- Booleans, enumerations, flags -----------------------------------------

TfrxPropertyAttributes TfrxBooleanProperty::GetAttributes() const { return paValueList | paMultiSelect; }
QStringList TfrxBooleanProperty::GetValues() const { return {QStringLiteral("True"), QStringLiteral("False")}; }

TfrxPropertyAttributes TfrxEnumProperty::GetAttributes() const { return paValueList | paMultiSelect; }
QStringList TfrxEnumProperty::GetValues() const {
    QStringList keys;
    if (!Component()) return keys;
    if (const auto p = PropertyEditorStoredProperty(*Component(), PropertyName()))
        for (int i = 0; i < p->enumerator.keyCount(); ++i) keys << QString::fromLatin1(p->enumerator.key(i));
    return keys;
}

TfrxPropertyAttributes TfrxSetProperty::GetAttributes() const { return paSubProperties | paMultiSelect; }
QStringList TfrxSetProperty::GetValues() const {
    QStringList keys;
    if (!Component()) return keys;
    if (const auto p = PropertyEditorStoredProperty(*Component(), PropertyName()))
        for (int i = 0; i < p->enumerator.keyCount(); ++i) keys << QString::fromLatin1(p->enumerator.key(i));
    return keys;
}

// --- colours -----------------------------------------------------------------

TfrxPropertyAttributes TfrxColorProperty::GetAttributes() const { return paValueList | paDialog | paMultiSelect; }
QStringList TfrxColorProperty::GetValues() const { return PropertyEditorColorNames(); }
bool TfrxColorProperty::Edit() { return askThenApply(*this); }

bool TfrxColorProperty::Ask() {
    QColor initial;
    if (Component())
        if (const auto p = PropertyEditorStoredProperty(*Component(), PropertyName()))
            initial = p->read(*Component()).value<QColor>();
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::white), Designer());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("颜色"));
    if (dialog.exec() != QDialog::Accepted) return false;
    FAnswer = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    return true;
}

void TfrxColorProperty::ApplyTo(TfrxComponent& component) const {
    if (const auto p = PropertyEditorStoredProperty(component, PropertyName())) p->write(component, FAnswer);
}

// --- fonts -------------------------------------------------------------------

TfrxPropertyAttributes TfrxFontNameProperty::GetAttributes() const { return paValueList | paSortList | paMultiSelect; }
QStringList TfrxFontNameProperty::GetValues() const { return QFontDatabase::families(); }

TfrxPropertyAttributes TfrxFontProperty::GetAttributes() const {
    return paDialog | paSubProperties | paReadOnly | paMultiSelect;
}

QString TfrxFontProperty::GetValue() const {
    if (!Component()) return {};
    const auto name = member(*Component(), PropertyName(), "Name");
    const auto size = member(*Component(), PropertyName(), "Size");
    if (!name || !size) return TfrxClassProperty::GetValue();
    return QStringLiteral("%1, %2").arg(name->text(*Component()), size->text(*Component()));
}

bool TfrxFontProperty::Edit() { return askThenApply(*this); }

bool TfrxFontProperty::Ask() {
    QFont initial;
    if (Component()) {
        const TfrxComponent& c = *Component();
        if (const auto p = member(c, PropertyName(), "Name")) initial.setFamily(p->read(c).toString());
        if (const auto p = member(c, PropertyName(), "Size")) {
            const double size = p->read(c).toDouble();
            if (size > 0) initial.setPointSizeF(size);
        }
        if (const auto p = member(c, PropertyName(), "Style")) {
            const int style = p->enumValue(p->read(c));
            initial.setBold(style & frx::fsBold);
            initial.setItalic(style & frx::fsItalic);
            initial.setUnderline(style & frx::fsUnderline);
            initial.setStrikeOut(style & frx::fsStrikeOut);
        }
    }
    QFontDialog dialog(initial, Designer());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("字体"));
    // The dialog lists the faces installed here: a Windows family a template
    // names (宋体, Arial) shows as the family it maps to, and a style the
    // family has no face for (bold of a Ming family) as the nearest face.
    // Only what the user changes is taken, so an unchanged font keeps the
    // template's own name and style.
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted) return false;
    FAnswer = dialog.selectedFont();
    if (FAnswer.family().isEmpty()) FAnswer = dialog.currentFont();
    if (FAnswer.family() == shown.family() && !initial.family().isEmpty()) FAnswer.setFamily(initial.family());
    if (FAnswer.bold() == shown.bold()) FAnswer.setBold(initial.bold());
    if (FAnswer.italic() == shown.italic()) FAnswer.setItalic(initial.italic());
    if (qFuzzyCompare(FAnswer.pointSizeF(), shown.pointSizeF()) && initial.pointSizeF() > 0)
        FAnswer.setPointSizeF(initial.pointSizeF());
    return true;
}

void TfrxFontProperty::ApplyTo(TfrxComponent& component) const {
    if (const auto p = member(component, PropertyName(), "Name")) p->write(component, FAnswer.family());
    if (const auto p = member(component, PropertyName(), "Size"); p && FAnswer.pointSizeF() > 0)
        p->write(component, FAnswer.pointSizeF());
    if (const auto p = member(component, PropertyName(), "Style")) {
        int style = 0;
        if (FAnswer.bold()) style |= frx::fsBold;
        if (FAnswer.italic()) style |= frx::fsItalic;
        if (FAnswer.underline()) style |= frx::fsUnderline;
        if (FAnswer.strikeOut()) style |= frx::fsStrikeOut;
        p->write(component, p->enumVariant(style));
    }
}

// --- string lists and memo texts --------------------------------------------

TfrxPropertyAttributes TfrxStringsProperty::GetAttributes() const { return paDialog | paReadOnly; }
bool TfrxStringsProperty::Edit() { return askThenApply(*this); }

bool TfrxStringsProperty::Ask() {
    TfrxMemoView lines;
    if (Component())
        if (const auto p = PropertyEditorStoredProperty(*Component(), PropertyName()))
            lines.SetText(p->read(*Component()).toStringList().join(QLatin1String("\r\n")));
    return runMemoEditor(Designer(), lines, FAnswer);
}

void TfrxStringsProperty::ApplyTo(TfrxComponent& component) const {
    if (const auto p = PropertyEditorStoredProperty(component, PropertyName())) p->setText(component, FAnswer);
}

TfrxPropertyAttributes TfrxMemoTextProperty::GetAttributes() const { return paDialog | paMultiSelect; }
bool TfrxMemoTextProperty::Edit() { return askThenApply(*this); }

bool TfrxMemoTextProperty::Ask() {
    if (auto* memo = qobject_cast<TfrxMemoView*>(Component())) return runMemoEditor(Designer(), *memo, FAnswer);
    TfrxMemoView text;
    text.SetText(GetValue());
    return runMemoEditor(Designer(), text, FAnswer);
}

void TfrxMemoTextProperty::ApplyTo(TfrxComponent& component) const {
    if (const auto p = PropertyEditorStoredProperty(component, PropertyName())) p->setText(component, FAnswer);
}

// --- binary data -------------------------------------------------------------

TfrxPropertyAttributes TfrxBinaryProperty::GetAttributes() const { return paReadOnly; }

QString TfrxBinaryProperty::GetValue() const {
    if (!Component()) return {};
    const auto p = PropertyEditorStoredProperty(*Component(), PropertyName());
    const qsizetype size = p ? p->read(*Component()).toByteArray().size() : 0;
    return size ? QStringLiteral("(%1 字节)").arg(size) : QStringLiteral("(空)");
}

void TfrxBinaryProperty::SetValue(const QString&) {}

const char* const TfrxPictureProperty::kFilter =
    "图片文件 (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif|";

TfrxPropertyAttributes TfrxPictureProperty::GetAttributes() const { return paDialog | paReadOnly; }

QString TfrxPictureProperty::GetValue() const {
    const auto* picture = qobject_cast<const TfrxPictureView*>(Component());
    if (!picture || picture->IsEmpty()) return QStringLiteral("(空)");
    return QStringLiteral("(%1, %2 字节)").arg(picture->GraphicFormat()).arg(picture->Picture().size());
}

bool TfrxPictureProperty::Edit() { return askThenApply(*this); }

bool TfrxPictureProperty::Ask() {
    jx::desktop::FileDialogRequest request;
    request.mode = jx::desktop::FileDialogMode::Open;
    request.caption = QStringLiteral("打开图片");
    request.filter = QString::fromUtf8(kFilter);
    const auto result = jx::desktop::showFileDialog(request, Designer());
    if (!result.accepted || result.fileName.isEmpty()) return false;
    QFile file(result.fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw jx::Exception(QStringLiteral("无法读取文件 %1").arg(result.fileName));
    QByteArray bytes = file.readAll();
    if (TfrxPictureView::DetectFormat(bytes).isEmpty())
        throw jx::Exception(QStringLiteral("文件 %1 不是可用的图片").arg(result.fileName));
    FAnswer = std::move(bytes);
    return true;
}

void TfrxPictureProperty::ApplyTo(TfrxComponent& component) const {
    if (const auto p = PropertyEditorStoredProperty(component, PropertyName())) p->write(component, FAnswer);
}

// --- choice --------------------------------------------------------------------

std::unique_ptr<TfrxPropertyEditor> CreateDefaultPropertyEditor(TfrxComponent& component,
                                                                const QString& propertyName, QWidget* designer) {
    const QString name = PropertyEditorCanonicalName(component, propertyName);
    if (name.isEmpty()) return nullptr;
    std::unique_ptr<TfrxPropertyEditor> editor;
    if (const auto p = PropertyEditorStoredProperty(component, name)) {
        switch (p->kind) {
        case PropertyKind::String: {
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (name == QLatin1String("Text") && component.inherits("TfrxCustomMemoView"))
                editor = std::make_unique<TfrxMemoTextProperty>(designer);
            else if (dot > 0 && name.mid(dot + 1) == QLatin1String("Name") &&
                     PropertyEditorTypeName(component, name.left(dot)) == QLatin1String("TfrxFont"))
                editor = std::make_unique<TfrxFontNameProperty>(designer);
            else
                editor = std::make_unique<TfrxPropertyEditor>(designer);
            break;
        }
        case PropertyKind::StringList: editor = std::make_unique<TfrxStringsProperty>(designer); break;
        case PropertyKind::Integer:
        case PropertyKind::Float: editor = std::make_unique<TfrxPropertyEditor>(designer); break;
        case PropertyKind::Boolean: editor = std::make_unique<TfrxBooleanProperty>(designer); break;
        case PropertyKind::Enum: editor = std::make_unique<TfrxEnumProperty>(designer); break;
        case PropertyKind::Flags: editor = std::make_unique<TfrxSetProperty>(designer); break;
        case PropertyKind::Color: editor = std::make_unique<TfrxColorProperty>(designer); break;
        case PropertyKind::Binary:
            if (name == QLatin1String("Picture") && component.inherits("TfrxPictureView"))
                editor = std::make_unique<TfrxPictureProperty>(designer);
            else
                editor = std::make_unique<TfrxBinaryProperty>(designer);
            break;
        }
    } else if (isGroup(component, name)) {
        if (PropertyEditorTypeName(component, name) == QLatin1String("TfrxFont"))
            editor = std::make_unique<TfrxFontProperty>(designer);
        else
            editor = std::make_unique<TfrxClassProperty>(designer);
    }
    if (editor) editor->SetTarget(&component, name);
    return editor;
}

std::unique_ptr<TfrxPropertyEditor> CreatePropertyEditor(TfrxComponent& component, const QString& propertyName,
                                                         QWidget* designer, bool* registered) {
    auto editor = TfrxPropertyEditorCollection::instance().Find(component, propertyName, designer);
    if (registered) *registered = editor != nullptr;
    return editor ? std::move(editor) : CreateDefaultPropertyEditor(component, propertyName, designer);
}

} // namespace jx::engine
