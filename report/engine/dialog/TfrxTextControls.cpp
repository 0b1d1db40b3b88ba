#include "report/engine/dialog/TfrxTextControls.h"

#include "report/engine/dialog/EditMask.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>

namespace {

Qt::Alignment alignmentOf(frxdlg::TAlignment a) {
    switch (a) {
    case frxdlg::taRightJustify: return Qt::AlignRight;
    case frxdlg::taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

} // namespace

// --- label -------------------------------------------------------------------

TfrxLabelControl::TfrxLabelControl(QObject* owner) : TfrxDialogControl(owner) {}
TfrxLabelControl::~TfrxLabelControl() = default;

void TfrxLabelControl::SetCaption(const QString& caption) {
    FCaption = caption;
    Apply<QLabel>([&](QLabel& l) {
        l.setText(caption);
        WidgetPlaced(l);
    });
}

void TfrxLabelControl::WidgetPlaced(QWidget& widget) {
    if (AutoSize && !WordWrap) widget.resize(widget.sizeHint().expandedTo(widget.size()));
}

QWidget* TfrxLabelControl::MakeWidget(QWidget* parent) {
    auto* label = new QLabel(FCaption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignmentOf(Alignment) | Qt::AlignTop);
    label->setWordWrap(WordWrap);
    return label;
}

// --- edit --------------------------------------------------------------------

TfrxEditControl::TfrxEditControl(QObject* owner) : TfrxDialogControl(owner) {
    Color = QColor(Qt::white);
}
TfrxEditControl::~TfrxEditControl() = default;

void TfrxEditControl::SetText(const QString& text) {
    FText = text;
    Apply<QLineEdit>([&](QLineEdit& e) {
        if (ValueOf(e) != text) e.setText(text);
        FText = ValueOf(e);
    });
}

QString TfrxEditControl::ValueOf(const QLineEdit& edit) const { return edit.text(); }

QWidget* TfrxEditControl::MakeWidget(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    PrepareEdit(*edit);
    edit->setText(FText);
    // A mask sets the length itself.
    if (MaxLength > 0 && edit->inputMask().isEmpty()) edit->setMaxLength(MaxLength);
    // "#0" is how the template writes "no password character".
    if (!PasswordChar.isEmpty() && PasswordChar != QLatin1String("#0") && PasswordChar != QChar(0))
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly(ReadOnly);
    QObject::connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        FText = ValueOf(*edit);
        Fire(OnChange);
    });
    return edit;
}

// --- masked edit ---------------------------------------------------------------

TfrxMaskEditControl::TfrxMaskEditControl(QObject* owner) : TfrxEditControl(owner) {}
TfrxMaskEditControl::~TfrxMaskEditControl() = default;

void TfrxMaskEditControl::PrepareEdit(QLineEdit& edit) {
    edit.setInputMask(jx::engine::ParseEditMask(EditMask).inputMask);
}

QString TfrxMaskEditControl::ValueOf(const QLineEdit& edit) const {
    return jx::engine::EditMaskValue(jx::engine::ParseEditMask(EditMask), edit.displayText());
}

// --- memo --------------------------------------------------------------------

TfrxMemoControl::TfrxMemoControl(QObject* owner) : TfrxDialogControl(owner) {
    Color = QColor(Qt::white);
}
TfrxMemoControl::~TfrxMemoControl() = default;

void TfrxMemoControl::SetLines(const QStringList& lines) {
    FLines = lines;
    Apply<QPlainTextEdit>([&](QPlainTextEdit& e) { e.setPlainText(lines.join(QLatin1Char('\n'))); });
}

QString TfrxMemoControl::Text() const {
    return FLines.isEmpty() ? QString() : FLines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

void TfrxMemoControl::SetText(const QString& text) {
    // Lines end with CR LF or LF; a last line end adds no empty line.
    QStringList lines;
    QString copy = text;
    QTextStream stream(&copy);
    while (!stream.atEnd()) lines << stream.readLine();
    SetLines(lines);
}

QWidget* TfrxMemoControl::MakeWidget(QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setPlainText(FLines.join(QLatin1Char('\n')));
    edit->setReadOnly(ReadOnly);
    edit->setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool horizontal = ScrollBars == frxdlg::ssHorizontal || ScrollBars == frxdlg::ssBoth;
    const bool vertical = ScrollBars == frxdlg::ssVertical || ScrollBars == frxdlg::ssBoth;
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        const QString text = edit->toPlainText();
        FLines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        if (MaxLength > 0 && text.size() > MaxLength) {
            edit->setPlainText(text.left(MaxLength));
            return;
        }
        Fire(OnChange);
    });
    return edit;
}
