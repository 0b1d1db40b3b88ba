#include "report/engine/designer/DesignerObjectToolBar.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxComponent.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/TfrxView.h"
#include "report/engine/designer/DesignerBandClasses.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerRestrictions.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/designer/TfrxObjectCollection.h"
#include "report/engine/dialog/DialogPalette.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/icons/ThemeIcon.h"

#include <QActionGroup>
#include <QHash>
#include <QMenu>
#include <QMetaClassInfo>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace jx::engine {

struct DesignerObjectToolBar::Impl {
    DesignerDocument* document = nullptr;
    DesignerWorkspace* workspace = nullptr;
    QActionGroup* tools = nullptr;
    QAction* select = nullptr;
    QToolButton* bandButton = nullptr;
    QHash<const QMetaObject*, QAction*> bandActions;
    QAction* bandButtonAction = nullptr;
    QHash<const QMetaObject*, QAction*> objectActions;
    QList<QAction*> objectOrder;
    QHash<const QMetaObject*, QAction*> controlActions;
    QList<QAction*> controlOrder;
    int builtVersion = -1;
};

namespace {

QString hintOf(const TfrxObjectItem& item) {
    if (!item.ButtonHint.isEmpty()) return item.ButtonHint;
    const int info = item.ClassRef->indexOfClassInfo("Description");
    if (info >= 0) return QString::fromUtf8(item.ClassRef->classInfo(info).value());
    return TfrxComponent::BaseName(*item.ClassRef);
}

// The palette's pictures: the theme's, else ours.
QIcon iconOf(const QMetaObject& cls) {
    if (cls.inherits(&TfrxCustomMemoView::staticMetaObject)) return themeIcon(QStringLiteral("insert-text"));
    if (cls.inherits(&TfrxPictureView::staticMetaObject)) return themeIcon(QStringLiteral("insert-image"));
    if (cls.inherits(&TfrxLineView::staticMetaObject)) return themeIcon(QStringLiteral("draw-line"));
    if (cls.inherits(&TfrxShapeView::staticMetaObject)) return themeIcon(QStringLiteral("draw-rectangle"));
    if (cls.inherits(&TfrxDataSet::staticMetaObject)) return themeIcon(QStringLiteral("server-database"));
    return themeIcon(QStringLiteral("insert-object"));
}

// Dialog controls have no theme pictures: the first character of their tip.
QIcon letterIcon(const QString& hint) {
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 19, 19), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, hint.left(1));
    return QIcon(pixmap);
}

void insertNow(DesignerDocument& document, const QMetaObject& cls) {
    if (!designerMayInsertObjects()) return;
    try {
        document.InsertObject(cls);
    } catch (const std::exception& e) {
        jx::desktop::showMessageBox(jx::messageOf(e), QStringLiteral("提示信息"), jx::desktop::Icon::Warning);
    }
}

} // namespace

DesignerObjectToolBar::DesignerObjectToolBar(DesignerDocument& document, DesignerWorkspace& workspace, QWidget* parent)
    : QToolBar(parent), FImpl(std::make_unique<Impl>()) {
    setWindowTitle(QStringLiteral("对象"));
    setObjectName(QStringLiteral("ObjectToolBar"));
    // Pictures with the names as tips keep the palette narrow.
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(22, 22));
    FImpl->document = &document;
    FImpl->workspace = &workspace;
    FImpl->tools = new QActionGroup(this);
    FImpl->tools->setExclusive(true);

    FImpl->select = addAction(themeIcon(QStringLiteral("edit-select")), QStringLiteral("选择"));
    FImpl->select->setCheckable(true);
    FImpl->select->setChecked(true);
    FImpl->tools->addAction(FImpl->select);
    connect(FImpl->select, &QAction::triggered, this, [this] { FImpl->workspace->SetInsertTool(nullptr); });

    auto* bandMenu = new QMenu(this);
    for (const DesignerBandClass& band : designerBandClasses()) {
        QAction* action = bandMenu->addAction(band.caption);
        const QMetaObject* cls = band.meta;
        connect(action, &QAction::triggered, this, [this, cls] {
            FImpl->workspace->SetInsertTool(nullptr);
            FImpl->select->setChecked(true);
            insertNow(*FImpl->document, *cls);
        });
        FImpl->bandActions.insert(cls, action);
    }
    FImpl->bandButton = new QToolButton(this);
    FImpl->bandButton->setText(QStringLiteral("区域"));
    FImpl->bandButton->setIcon(themeIcon(QStringLiteral("insert-table")));
    FImpl->bandButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FImpl->bandButton->setToolTip(QStringLiteral("插入区域"));
    FImpl->bandButton->setMenu(bandMenu);
    FImpl->bandButton->setPopupMode(QToolButton::InstantPopup);
    FImpl->bandButtonAction = addWidget(FImpl->bandButton);
    addSeparator();

    // The controls of dialog pages, shown in place of the report objects
    // while a dialog page is on view; they are drawn on the form.
    for (const DialogPaletteItem& item : DialogPalette()) {
        const QMetaObject* cls = item.cls;
        QAction* action = addAction(letterIcon(item.hint), item.hint);
        action->setToolTip(item.hint);
        action->setCheckable(true);
        FImpl->tools->addAction(action);
        connect(action, &QAction::triggered, this, [this, cls] {
            if (designerMayInsertObjects()) FImpl->workspace->SetInsertTool(cls);
            else FImpl->select->setChecked(true);
        });
        FImpl->controlActions.insert(cls, action);
        FImpl->controlOrder.push_back(action);
    }

    connect(&workspace, &DesignerWorkspace::insertToolUsed, this, [this] { FImpl->select->setChecked(true); });
    connect(&document, &DesignerDocument::currentPageChanged, this, [this] { Refresh(); });
    connect(&document, &DesignerDocument::reportReloaded, this, [this] { Refresh(); });
    Refresh();
}

DesignerObjectToolBar::~DesignerObjectToolBar() = default;

void DesignerObjectToolBar::Refresh() {
    const TfrxObjectCollection& collection = TfrxObjectCollection::instance();
    if (collection.Version() != FImpl->builtVersion) {
        for (QAction* action : FImpl->objectOrder) {
            removeAction(action);
            FImpl->tools->removeAction(action);
            action->deleteLater();
        }
        FImpl->objectOrder.clear();
        FImpl->objectActions.clear();
        for (const TfrxObjectItem& item : collection.Items()) {
            const QMetaObject* cls = item.ClassRef;
            QAction* action = addAction(iconOf(*cls), hintOf(item));
            action->setToolTip(hintOf(item));
            if (cls->inherits(&TfrxView::staticMetaObject)) {
                // Views are drawn on a band: the action arms the workspace.
                action->setCheckable(true);
                FImpl->tools->addAction(action);
                connect(action, &QAction::triggered, this, [this, cls] {
                    if (designerMayInsertObjects()) FImpl->workspace->SetInsertTool(cls);
                    else FImpl->select->setChecked(true);
                });
            } else {
                connect(action, &QAction::triggered, this, [this, cls] {
                    FImpl->workspace->SetInsertTool(nullptr);
                    FImpl->select->setChecked(true);
                    insertNow(*FImpl->document, *cls);
                });
            }
            FImpl->objectActions.insert(cls, action);
            FImpl->objectOrder.push_back(action);
        }
        FImpl->builtVersion = collection.Version();
    }
    const bool allowed = designerMayInsertObjects();
    FImpl->bandButton->setEnabled(allowed);
    for (QAction* action : std::as_const(FImpl->bandActions)) action->setEnabled(allowed);
    for (QAction* action : std::as_const(FImpl->objectOrder)) action->setEnabled(allowed);
    for (QAction* action : std::as_const(FImpl->controlOrder)) action->setEnabled(allowed);

    const bool dialog = qobject_cast<TfrxDialogPage*>(FImpl->document->CurrentPage()) != nullptr;
    FImpl->bandButtonAction->setVisible(!dialog);
    for (QAction* action : std::as_const(FImpl->objectOrder))
        action->setVisible(!dialog || !FImpl->objectActions.key(action)->inherits(&TfrxView::staticMetaObject));
    for (QAction* action : std::as_const(FImpl->controlOrder)) action->setVisible(dialog);
    // A tool of the other kind of page does not stay armed.
    const QMetaObject* armed = FImpl->workspace->InsertTool();
    if (armed && armed->inherits(&TfrxDialogControl::staticMetaObject) != dialog) {
        FImpl->workspace->SetInsertTool(nullptr);
        FImpl->select->setChecked(true);
    }
}

QAction* DesignerObjectToolBar::ActionFor(const QMetaObject& cls) const {
    const_cast<DesignerObjectToolBar*>(this)->Refresh();
    if (QAction* action = FImpl->objectActions.value(&cls)) return action;
    if (QAction* action = FImpl->controlActions.value(&cls)) return action;
    return FImpl->bandActions.value(&cls);
}

QAction* DesignerObjectToolBar::SelectAction() const { return FImpl->select; }

void DesignerObjectToolBar::showEvent(QShowEvent* event) {
    Refresh();
    QToolBar::showEvent(event);
}

} // namespace jx::engine
