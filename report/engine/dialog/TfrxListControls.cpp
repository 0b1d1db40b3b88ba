#include "report/engine/dialog/TfrxListControls.h"

#include "platform/core/Exception.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

QStringList sortedIf(const QStringList& items, bool sorted) {
    if (!sorted) return items;
    QStringList copy = items;
    copy.sort(Qt::CaseInsensitive);
    return copy;
}

} // namespace

// --- combo box ---------------------------------------------------------------

TfrxComboBoxControl::TfrxComboBoxControl(QObject* owner) : TfrxDialogControl(owner) {
    Color = QColor(Qt::white);
}
TfrxComboBoxControl::~TfrxComboBoxControl() = default;

QStringList TfrxComboBoxControl::ShownItems() const { return sortedIf(FItems, Sorted); }

void TfrxComboBoxControl::SetItems(const QStringList& items) {
    FItems = items;
    Apply<QComboBox>([&](QComboBox& box) {
        box.clear();
        box.addItems(ShownItems());
        box.setCurrentIndex(FItemIndex < box.count() ? FItemIndex : -1);
        if (Editable() && FItemIndex < 0) box.setEditText(FText);
    });
}

void TfrxComboBoxControl::SetItemIndex(int index) {
    // Kept as given while the items may still come (templates are read in
    // the order their attributes stand).
    FItemIndex = index;
    const QStringList shown = ShownItems();
    if (index >= 0 && index < shown.size()) FText = shown[index];
    Apply<QComboBox>([&](QComboBox& box) { box.setCurrentIndex(index < box.count() ? index : -1); });
}

QString TfrxComboBoxControl::Text() const {
    const QStringList shown = ShownItems();
    if (FItemIndex >= 0 && FItemIndex < shown.size()) return shown[FItemIndex];
    // A list-only combo box shows nothing but its items.
    return Editable() || shown.isEmpty() ? FText : QString();
}

void TfrxComboBoxControl::SetText(const QString& text) {
    const int index = int(ShownItems().indexOf(text));
    if (index >= 0 || Editable()) {
        FText = text;
        FItemIndex = index;
    } else if (FItems.isEmpty()) {
        FText = text; // the items may follow in the template
    }
    Apply<QComboBox>([&](QComboBox& box) {
        box.setCurrentIndex(FItemIndex);
        if (Editable()) box.setEditText(FText);
    });
}

QWidget* TfrxComboBoxControl::MakeWidget(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(Editable());
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(qMax(1, DropDownCount));
    const QStringList shown = ShownItems();
    box->addItems(shown);
    // The widget shows the values; they change only with what the user does.
    box->setCurrentIndex(FItemIndex >= 0 && FItemIndex < shown.size() ? FItemIndex : -1);
    if (Editable() && box->currentIndex() < 0) box->setEditText(FText);
    QObject::connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) {
        FItemIndex = index;
        if (index >= 0) FText = box->itemText(index);
        if (!Editable()) Fire(OnChange);
    });
    if (Editable()) {
        QObject::connect(box, &QComboBox::editTextChanged, this, [this, box](const QString& text) {
            FText = text;
            FItemIndex = box->findText(text, Qt::MatchExactly);
            Fire(OnChange);
        });
    }
    return box;
}

// --- list box ----------------------------------------------------------------

TfrxListBoxControl::TfrxListBoxControl(QObject* owner) : TfrxDialogControl(owner) {
    Color = QColor(Qt::white);
}
TfrxListBoxControl::~TfrxListBoxControl() = default;

QStringList TfrxListBoxControl::ShownItems() const { return sortedIf(FItems, Sorted); }

void TfrxListBoxControl::SetItems(const QStringList& items) {
    FItems = items;
    ItemsChanged();
    Apply<QListWidget>([&](QListWidget& list) {
        FillList(list);
        list.setCurrentRow(FItemIndex < list.count() ? FItemIndex : -1);
    });
}

void TfrxListBoxControl::FillList(QListWidget& list) const {
    list.clear();
    list.addItems(ShownItems());
}

void TfrxListBoxControl::SetItemIndex(int index) {
    FItemIndex = index;
    Apply<QListWidget>([&](QListWidget& list) { list.setCurrentRow(index < list.count() ? index : -1); });
}

QString TfrxListBoxControl::Text() const {
    const QStringList shown = ShownItems();
    return FItemIndex >= 0 && FItemIndex < shown.size() ? shown[FItemIndex] : QString();
}

QWidget* TfrxListBoxControl::MakeWidget(QWidget* parent) {
    auto* list = new QListWidget(parent);
    FillList(*list);
    list->setCurrentRow(FItemIndex < list->count() ? FItemIndex : -1);
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        FItemIndex = row;
        Fire(OnClick);
    });
    return list;
}

// --- check-list box --------------------------------------------------------------

TfrxCheckListBoxControl::TfrxCheckListBoxControl(QObject* owner) : TfrxListBoxControl(owner) {}
TfrxCheckListBoxControl::~TfrxCheckListBoxControl() = default;

void TfrxCheckListBoxControl::CheckIndex(int index) const {
    if (index < 0 || index >= ShownItems().size())
        throw jx::Exception(QStringLiteral("%1 没有第 %2 项（共 %3 项）").arg(Name()).arg(index).arg(ShownItems().size()));
}

bool TfrxCheckListBoxControl::Checked(int index) const {
    CheckIndex(index);
    return FChecked.value(index, false);
}

void TfrxCheckListBoxControl::SetChecked(int index, bool checked) {
    CheckIndex(index);
    FChecked[index] = checked;
    Apply<QListWidget>([&](QListWidget& list) {
        if (QListWidgetItem* item = list.item(index)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    });
}

void TfrxCheckListBoxControl::ItemsChanged() { FChecked.resize(ShownItems().size(), false); }

void TfrxCheckListBoxControl::FillList(QListWidget& list) const {
    list.clear();
    const QStringList shown = ShownItems();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Checked before it joins the list, so that no change is signalled.
        auto* item = new QListWidgetItem(shown[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(FChecked.value(i, false) ? Qt::Checked : Qt::Unchecked);
        list.addItem(item); // the list owns it
    }
}

QWidget* TfrxCheckListBoxControl::MakeWidget(QWidget* parent) {
    QWidget* widget = TfrxListBoxControl::MakeWidget(parent);
    auto* list = qobject_cast<QListWidget*>(widget);
    QObject::connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) {
        const int row = list->row(item);
        if (row >= 0 && row < FChecked.size()) FChecked[row] = item->checkState() == Qt::Checked;
    });
    return widget;
}
