#include "report/engine/designer/ObjectInspector.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxComponent.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/InspectorRowEditor.h"
#include "report/engine/designer/PropertyEditorKinds.h"
#include "report/engine/designer/PropertyEditorText.h"

#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jx::engine {

namespace {

constexpr int kNameRole = Qt::UserRole;       // stored property or group name ("Font.Name", "Font")
constexpr int kFlagRole = Qt::UserRole + 1;   // the flag of a flags member row, 0 on other rows
constexpr int kStyleRole = Qt::UserRole + 2;  // InspectorRowEditor::Style of the row
constexpr int kAttrRole = Qt::UserRole + 3;   // TfrxPropertyAttributes of the row
constexpr int kMixedRole = Qt::UserRole + 4;  // the selected objects differ
constexpr int kValueRole = Qt::UserRole + 5;  // the value as the editor takes it

// Texts of several lines are shown in one line.
QString shownValue(QString value) {
    static const QString mark = QString(QChar(0x21B5));
    return value.replace(QLatin1String("\r\n"), mark).replace(QLatin1Char('\n'), mark).replace(QLatin1Char('\r'), mark);
}

void refuse(const jx::Exception& e) {
    jx::desktop::showMessageBox(e.message(), QStringLiteral("提示信息"), jx::desktop::Icon::Warning);
}

// Stored properties that every selected object has, declared by the same
// class (so one property can be written to all of them).
QVector<StoredProperty> commonProperties(const QList<TfrxComponent*>& objects) {
    QVector<StoredProperty> common = storedProperties(*objects.front()->metaObject());
    for (qsizetype k = 1; k < objects.size(); ++k) {
        const QVector<StoredProperty> theirs = storedProperties(*objects[k]->metaObject());
        common.removeIf([&](const StoredProperty& p) {
            const StoredProperty* other = findStoredProperty(theirs, p.name);
            return !other || other->kind != p.kind ||
                   other->path.front().enclosingMetaObject() != p.path.front().enclosingMetaObject();
        });
    }
    // One name cannot go to several objects.
    if (objects.size() > 1) common.removeIf([](const StoredProperty& p) { return p.name == QLatin1String("Name"); });
    return common;
}

InspectorRowEditor::Style styleOf(const TfrxPropertyEditor& editor) {
    const TfrxPropertyAttributes attributes = editor.GetAttributes();
    if (dynamic_cast<const TfrxBooleanProperty*>(&editor)) return InspectorRowEditor::Style::Check;
    if (dynamic_cast<const TfrxEnumProperty*>(&editor)) return InspectorRowEditor::Style::List;
    if (attributes & paValueList)
        return (attributes & paReadOnly) ? InspectorRowEditor::Style::List : InspectorRowEditor::Style::EditableList;
    return InspectorRowEditor::Style::Line;
}

} // namespace

struct ObjectInspector::Impl {
    ObjectInspector& self;
    DesignerDocument& document;
    QPointer<QWidget> designer;
    QTreeWidget* grid = nullptr;

    QPointer<InspectorRowEditor> row;
    QTreeWidgetItem* rowItem = nullptr;
    QList<QPointer<TfrxComponent>> rowTargets;  // the objects the row editor edits
    QString currentName;
    int currentFlag = 0;
    QSet<QString> expanded;
    bool populating = false;
    int busy = 0;
    bool refreshWanted = false;

    Impl(ObjectInspector& s, DesignerDocument& d, QWidget* dz) : self(s), document(d), designer(dz) {}

    struct Busy {
        Impl& impl;
        explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
        ~Busy() { --impl.busy; }
    };

    QWidget* Designer() const { return designer ? designer.data() : &self; }

    void RequestRefresh() {
        if (busy) refreshWanted = true;
        else Refresh();
    }

    void Refresh() {
        refreshWanted = false;
        populating = true;
        const int scrolled = grid->verticalScrollBar()->value();
        // A value typed but not yet applied goes to the objects it was typed for.
        if (row && row->IsModified() && rowItem && !rowItem->data(0, kFlagRole).toInt())
            ApplyLater(rowItem->data(0, kNameRole).toString(), row->Take(), rowTargets);
        DropRowEditor();
        grid->clear();
        Populate();
        QTreeWidgetItem* current = ItemOf(currentName, currentFlag);
        grid->setCurrentItem(current);
        grid->verticalScrollBar()->setValue(scrolled);
        populating = false;
        ShowRowEditor(current);
    }

    void Populate() {
        const QList<TfrxComponent*> objects = document.Selection();
        if (objects.isEmpty()) return;
        QHash<QString, QTreeWidgetItem*> groups;
        for (const StoredProperty& p : commonProperties(objects)) {
            const QStringList parts = p.name.split(QLatin1Char('.'));
            QTreeWidgetItem* parent = nullptr;
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                const QString group = parts.mid(0, i + 1).join(QLatin1Char('.'));
                QTreeWidgetItem*& item = groups[group];
                if (!item) {
                    item = NewItem(parent, parts[i]);
                    FillRow(*item, group, objects);
                }
                parent = item;
            }
            QTreeWidgetItem* item = NewItem(parent, parts.back());
            FillRow(*item, p.name, objects);
            if (p.kind == PropertyKind::Flags) AddFlagRows(*item, p, objects);
        }
        for (auto* item : grid->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
            if (expanded.contains(item->data(0, kNameRole).toString()) && item->childCount()) item->setExpanded(true);
    }

    QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const QString& caption) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(grid);
        item->setText(0, caption);
        return item;
    }

    void FillRow(QTreeWidgetItem& item, const QString& name, const QList<TfrxComponent*>& objects) {
        QString value;
        bool mixed = false;
        std::unique_ptr<TfrxPropertyEditor> first;
        for (TfrxComponent* object : objects) {
            auto editor = CreatePropertyEditor(*object, name, designer);
            if (!editor) continue;
            const QString v = editor->GetValue();
            if (!first) {
                value = v;
                first = std::move(editor);
            } else if (v != value) {
                mixed = true;
            }
        }
        if (!first) return;
        const TfrxPropertyAttributes attributes = first->GetAttributes();
        item.setData(0, kNameRole, name);
        item.setData(0, kFlagRole, 0);
        item.setData(0, kStyleRole, int(styleOf(*first)));
        item.setData(0, kAttrRole, int(attributes));
        item.setData(0, kMixedRole, mixed);
        item.setData(0, kValueRole, mixed ? QString() : value);
        item.setText(1, mixed ? QString() : shownValue(value));
        if ((attributes & paReadOnly) && !(attributes & paDialog))
            item.setForeground(1, grid->palette().brush(QPalette::Disabled, QPalette::Text));
    }

    void AddFlagRows(QTreeWidgetItem& parent, const StoredProperty& p, const QList<TfrxComponent*>& objects) {
        for (int i = 0; i < p.enumerator.keyCount(); ++i) {
            const int flag = p.enumerator.value(i);
            if (flag == 0) continue;
            bool on = false;
            bool mixed = false;
            for (qsizetype k = 0; k < objects.size(); ++k) {
                const bool set = (p.enumValue(p.read(*objects[k])) & flag) == flag;
                if (k == 0) on = set;
                else if (set != on) mixed = true;
            }
            auto* item = NewItem(&parent, QString::fromLatin1(p.enumerator.key(i)));
            item->setData(0, kNameRole, p.name);
            item->setData(0, kFlagRole, flag);
            item->setData(0, kStyleRole, int(InspectorRowEditor::Style::Check));
            item->setData(0, kAttrRole, int(paValueList | paMultiSelect));
            item->setData(0, kMixedRole, mixed);
            item->setText(1, mixed ? QString() : on ? QStringLiteral("True") : QStringLiteral("False"));
            item->setData(0, kValueRole, item->text(1));
        }
    }

    QTreeWidgetItem* ItemOf(const QString& name, int flag) const {
        if (name.isEmpty()) return nullptr;
        for (QTreeWidgetItemIterator it(grid); *it; ++it)
            if ((*it)->data(0, kNameRole).toString() == name && (*it)->data(0, kFlagRole).toInt() == flag) return *it;
        return nullptr;
    }

    // --- the editor of the current row ---------------------------------------

    void DropRowEditor() {
        if (rowItem && row) grid->removeItemWidget(rowItem, 1);
        row = nullptr;
        rowItem = nullptr;
    }

    void ShowRowEditor(QTreeWidgetItem* item) {
        DropRowEditor();
        if (!item || item->data(0, kNameRole).toString().isEmpty()) return;
        const QString name = item->data(0, kNameRole).toString();
        const int flag = item->data(0, kFlagRole).toInt();
        const auto style = InspectorRowEditor::Style(item->data(0, kStyleRole).toInt());
        const TfrxPropertyAttributes attributes(item->data(0, kAttrRole).toInt());
        const bool mixed = item->data(0, kMixedRole).toBool();
        QStringList values;
        if (style == InspectorRowEditor::Style::List || style == InspectorRowEditor::Style::EditableList) {
            const QList<TfrxComponent*> objects = document.Selection();
            if (!objects.isEmpty())
                if (auto editor = CreatePropertyEditor(*objects.front(), name, designer)) values = editor->GetValues();
        }
        // Read-only rows with a list still take a value picked from it.
        const bool readOnly = attributes.testFlag(paReadOnly) && style == InspectorRowEditor::Style::Line;
        auto* editor = new InspectorRowEditor(style, item->data(0, kValueRole).toString(), values, readOnly,
                                              flag == 0 && attributes.testFlag(paDialog), mixed);
        row = editor;
        rowItem = item;
        grid->setItemWidget(item, 1, editor);

        QObject::connect(editor, &InspectorRowEditor::committed, &self, [this, editor, name, flag] {
            if (editor->Taken()) return;
            const QString text = editor->Take();
            if (flag) ApplyFlag(name, flag, text == QLatin1String("True"));
            else Apply(name, text);
        });
        // Focus went elsewhere (a click on another row or object, which is
        // being handled right now): the value goes to the objects it was typed
        // for once that is over.
        rowTargets = CurrentTargets();
        QObject::connect(editor, &InspectorRowEditor::left, &self, [this, editor, name, targets = rowTargets] {
            if (editor->Taken()) return;
            ApplyLater(name, editor->Take(), targets);
        });
        QObject::connect(editor, &InspectorRowEditor::dialogRequested, &self, [this, name] { RunDialog(name); });
        QObject::connect(editor, &InspectorRowEditor::cancelled, &self, [this] { RequestRefresh(); });
    }

    void CurrentChanged(QTreeWidgetItem* current) {
        if (populating) return;
        if (row && row->IsModified() && rowItem && !rowItem->data(0, kFlagRole).toInt())
            ApplyLater(rowItem->data(0, kNameRole).toString(), row->Take(), rowTargets);
        currentName = current ? current->data(0, kNameRole).toString() : QString();
        currentFlag = current ? current->data(0, kFlagRole).toInt() : 0;
        ShowRowEditor(current);
    }

    // --- changes -------------------------------------------------------------

    using Targets = QList<QPointer<TfrxComponent>>;

    Targets CurrentTargets() const {
        Targets targets;
        for (TfrxComponent* o : document.Selection()) targets << o;
        return targets;
    }

    void ApplyLater(const QString& name, const QString& text, const Targets& targets) {
        QTimer::singleShot(0, &self, [this, name, text, targets] {
            QList<TfrxComponent*> objects;
            for (const auto& o : targets)
                if (o) objects << o.data();
            // Objects re-created or removed meanwhile: the typed value has
            // nothing left to go to.
            if (objects.size() == targets.size()) Apply(name, text, objects);
        });
    }

    bool Apply(const QString& propertyName, const QString& text) {
        return Apply(propertyName, text, document.Selection());
    }

    bool Apply(const QString& propertyName, const QString& text, const QList<TfrxComponent*>& objects) {
        bool ok = false;
        {
            Busy guard(*this);
            ok = ApplyText(propertyName, text, objects);
        }
        Refresh();
        return ok;
    }

    bool ApplyText(const QString& propertyName, const QString& text, const QList<TfrxComponent*>& objects) {
        if (objects.isEmpty()) return false;
        const QString name = PropertyEditorCanonicalName(*objects.front(), propertyName);
        if (name.isEmpty()) return false;
        bool registered = false;
        const auto editor = CreatePropertyEditor(*objects.front(), name, designer, &registered);
        if (!editor) return false;
        const TfrxPropertyAttributes attributes = editor->GetAttributes();
        if ((attributes & paReadOnly) && !((attributes & paValueList) && editor->GetValues().contains(text)))
            return false;
        if (objects.size() > 1 && !(attributes & paMultiSelect)) return false;
        try {
            if (name == QLatin1String("Name")) {
                if (objects.size() != 1) return false;
                TfrxComponent* object = objects.front();
                if (object->Name() == text) return true;
                // Through the object's own rename, which subclasses extend.
                document.Change(QStringLiteral("重命名 %1").arg(object->Name()), [&] { object->SetName(text); });
            } else if (!registered) {
                const auto property = PropertyEditorStoredProperty(*objects.front(), name);
                if (!property) return false;
                const QVariant value = property->parseText(text);
                const bool unchanged = std::all_of(objects.begin(), objects.end(), [&](TfrxComponent* o) {
                    return PropertyEditorHasValue(*property, *o, value);
                });
                if (!unchanged) document.SetProperty(objects, *property, value);
            } else {
                document.Change(QStringLiteral("修改 %1").arg(name), [&] {
                    for (TfrxComponent* object : objects)
                        if (auto e = CreatePropertyEditor(*object, name, designer)) e->SetValue(text);
                });
            }
        } catch (const jx::Exception& e) {
            refuse(e);
            return false;
        }
        return true;
    }

    bool ApplyFlag(const QString& name, int flag, bool on) {
        bool ok = true;
        {
            Busy guard(*this);
            const QList<TfrxComponent*> objects = document.Selection();
            const auto property =
                objects.isEmpty() ? std::nullopt : PropertyEditorStoredProperty(*objects.front(), name);
            if (!property) {
                ok = false;
            } else {
                QList<int> values;
                for (TfrxComponent* o : objects) {
                    const int v = property->enumValue(property->read(*o));
                    values << (on ? (v | flag) : (v & ~flag));
                }
                try {
                    if (values.count(values.front()) == values.size()) {
                        const QVariant value = property->enumVariant(values.front());
                        const bool unchanged = std::all_of(objects.begin(), objects.end(), [&](TfrxComponent* o) {
                            return PropertyEditorHasValue(*property, *o, value);
                        });
                        if (!unchanged) document.SetProperty(objects, *property, value);
                    } else {
                        document.Change(QStringLiteral("修改 %1").arg(property->name), [&] {
                            for (qsizetype k = 0; k < objects.size(); ++k)
                                property->write(*objects[k], property->enumVariant(values[k]));
                        });
                    }
                } catch (const jx::Exception& e) {
                    refuse(e);
                    ok = false;
                }
            }
        }
        Refresh();
        return ok;
    }

    bool RunDialog(const QString& propertyName) {
        bool confirmed = false;
        {
            Busy guard(*this);
            confirmed = RunDialogEditor(propertyName);
        }
        Refresh();
        return confirmed;
    }

    bool RunDialogEditor(const QString& propertyName) {
        QList<TfrxComponent*> objects = document.Selection();
        if (objects.isEmpty()) return false;
        const QString name = PropertyEditorCanonicalName(*objects.front(), propertyName);
        if (name.isEmpty()) return false;
        const auto editor = CreatePropertyEditor(*objects.front(), name, designer);
        if (!editor || !(editor->GetAttributes() & paDialog)) return false;
        if (!(editor->GetAttributes() & paMultiSelect)) objects = objects.mid(0, 1);
        const QString step = QStringLiteral("修改 %1").arg(name);
        try {
            if (auto* dialog = dynamic_cast<PropertyEditorValueDialog*>(editor.get())) {
                if (!dialog->Ask()) return false;
                // The report's owner may have closed it while the dialog ran.
                if (document.Report().Closed()) throw ReportClosed();
                // The objects as they are after the dialog.
                QList<TfrxComponent*> targets = document.Selection();
                if (targets.isEmpty()) return false;
                if (!(editor->GetAttributes() & paMultiSelect)) targets = targets.mid(0, 1);
                document.Change(step, [&] {
                    for (TfrxComponent* object : targets) dialog->ApplyTo(*object);
                });
                return true;
            }
            // Editors of other libraries change their object themselves; a
            // cancelled one changes nothing, which the document records as no
            // step.
            bool confirmed = false;
            document.Change(step, [&] { confirmed = editor->Edit(); });
            return confirmed;
        } catch (const jx::Exception& e) {
            refuse(e);
            return false;
        }
    }
};

ObjectInspector::ObjectInspector(DesignerDocument& document, QWidget* designer, QWidget* parent)
    : QWidget(parent), FImpl(std::make_unique<Impl>(*this, document, designer)) {
    auto* grid = new QTreeWidget(this);
    FImpl->grid = grid;
    grid->setColumnCount(2);
    grid->setHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    grid->setUniformRowHeights(true);
    grid->setAlternatingRowColors(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    grid->header()->setStretchLastSection(true);
    grid->setColumnWidth(0, 130);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);

    Impl* impl = FImpl.get();
    grid->installEventFilter(this);
    connect(grid, &QTreeWidget::currentItemChanged, this,
            [impl](QTreeWidgetItem* current) { impl->CurrentChanged(current); });
    connect(grid, &QTreeWidget::itemExpanded, this,
            [impl](QTreeWidgetItem* item) { impl->expanded.insert(item->data(0, kNameRole).toString()); });
    connect(grid, &QTreeWidget::itemCollapsed, this, [impl](QTreeWidgetItem* item) {
        if (!impl->populating) impl->expanded.remove(item->data(0, kNameRole).toString());
    });
    connect(&document, &DesignerDocument::selectionChanged, this, [impl] { impl->RequestRefresh(); });
    connect(&document, &DesignerDocument::reportChanged, this, [impl] { impl->RequestRefresh(); });
    connect(&document, &DesignerDocument::reportReloaded, this, [impl] { impl->RequestRefresh(); });
    FImpl->Refresh();
}

ObjectInspector::~ObjectInspector() {
    // The grid and the row editor go after the state their handlers use.
    FImpl->populating = true;
    QObject::disconnect(FImpl->grid, nullptr, this, nullptr);
    if (FImpl->row) QObject::disconnect(FImpl->row, nullptr, this, nullptr);
}

bool ObjectInspector::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FImpl->grid || event->type() != QEvent::KeyPress || !FImpl->row)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    InspectorRowEditor& row = *FImpl->row;
    QLineEdit* line = row.LineEdit() ? row.LineEdit() : row.ComboBox() ? row.ComboBox()->lineEdit() : nullptr;
    if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        row.setFocus();
        if (line) line->selectAll();
        return true;
    }
    const QString typed = key->text();
    if (line && !line->isReadOnly() && !typed.isEmpty() && typed.at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        line->setFocus();
        line->setText(typed);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ObjectInspector::CancelEdit() {
    if (FImpl->row) {
        FImpl->row->Revert();
        FImpl->RequestRefresh();
    }
}

bool ObjectInspector::SetPropertyText(const QString& propertyName, const QString& text) {
    return FImpl->Apply(propertyName, text);
}

bool ObjectInspector::EditProperty(const QString& propertyName) { return FImpl->RunDialog(propertyName); }

QTreeWidget& ObjectInspector::Grid() const { return *FImpl->grid; }

} // namespace jx::engine
