#pragma once
// List controls of dialog pages: combo boxes and list boxes. Items are
// stored as lines ("Items.Text"); ItemIndex counts from 0, -1 for none.
#include "report/engine/dialog/DialogTypes.h"
#include "report/engine/dialog/TfrxDialogControl.h"

#include <QStringList>

class QListWidget;

class TfrxComboBoxControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(frxdlg::TComboBoxStyle Style MEMBER Style)
    Q_PROPERTY(bool Sorted MEMBER Sorted)
    Q_PROPERTY(int DropDownCount MEMBER DropDownCount)
    Q_PROPERTY(QString OnChange MEMBER OnChange)
public:
    explicit TfrxComboBoxControl(QObject* owner = nullptr);
    ~TfrxComboBoxControl() override;

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& items);
    int ItemIndex() const { return FItemIndex; }
    // Also makes the chosen item the text.
    void SetItemIndex(int index);
    // The chosen item, or what was typed into an editable combo box.
    QString Text() const;
    // Chooses the item with that text when there is one.
    void SetText(const QString& text);

    // csDropDown and csSimple take typed text; csDropDownList only its items.
    frxdlg::TComboBoxStyle Style = frxdlg::csDropDown;
    bool Sorted = false;
    int DropDownCount = 8;
    QString OnChange;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool ColorIsField() const override { return true; }

private:
    bool Editable() const { return Style == frxdlg::csDropDown || Style == frxdlg::csSimple; }
    QStringList ShownItems() const;
    QStringList FItems;
    int FItemIndex = -1;
    QString FText;
};

class TfrxListBoxControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    // The chosen item (scripts: ListBox1.Text); empty for none.
    Q_PROPERTY(QString Text READ Text STORED false)
    Q_PROPERTY(bool Sorted MEMBER Sorted)
public:
    explicit TfrxListBoxControl(QObject* owner = nullptr);
    ~TfrxListBoxControl() override;

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& items);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    QString Text() const;

    bool Sorted = false;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool ColorIsField() const override { return true; }
    bool FiresOwnClick() const override { return true; }
    // Fills the list with the items as shown (sorted when Sorted).
    virtual void FillList(QListWidget& list) const;
    // After the items changed.
    virtual void ItemsChanged() {}
    QStringList ShownItems() const;

private:
    QStringList FItems;
    int FItemIndex = -1;
};

// A list box with a check box before each item. Checked[i] (scripts:
// CheckListBox1.Checked[0]) counts the items as shown; the checks are
// the user's and the script's, the template keeps none.
class TfrxCheckListBoxControl : public TfrxListBoxControl {
    Q_OBJECT
public:
    explicit TfrxCheckListBoxControl(QObject* owner = nullptr);
    ~TfrxCheckListBoxControl() override;

    // Throws jx::Exception for an index outside the items.
    Q_INVOKABLE bool Checked(int index) const;
    Q_INVOKABLE void SetChecked(int index, bool checked);

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void FillList(QListWidget& list) const override;
    void ItemsChanged() override;

private:
    void CheckIndex(int index) const;
    QList<bool> FChecked;
};
