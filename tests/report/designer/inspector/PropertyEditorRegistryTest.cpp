// Property editors that other libraries register: matched by type (Qt name
// or alias such as "TStrings"), by class with its subclasses, and by name
// ignoring ASCII case; a later registration of the same triple replaces the
// earlier one; the inspector uses what is registered.
#include "report/engine/designer/InspectorRowEditor.h"
#include "report/engine/designer/PropertyEditorKinds.h"
#include "report/engine/designer/TfrxPropertyEditor.h"
#include "report/engine/registry/ClassRegistry.h"
#include "tests/report/designer/inspector/InspectorFixture.h"

namespace {

// Memos with string-list properties, one per test, so that registrations of
// one test do not reach another run in the same process.
class ListsProbe : public TfrxMemoView {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(QStringList Notes MEMBER Notes)
    Q_PROPERTY(QStringList Items MEMBER Items)
    Q_PROPERTY(QStringList Spare MEMBER Spare)
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    using TfrxMemoView::TfrxMemoView;
    QStringList Lines;
    QStringList Notes;
    QStringList Items;
    QStringList Spare;  // never registered
    QString Caption;
};

class ListsProbeChild : public ListsProbe {
    Q_OBJECT
public:
    using ListsProbe::ListsProbe;
};

// Same property name, but a plain text.
class CaptionLines : public TfrxMemoView {
    Q_OBJECT
    Q_PROPERTY(QString Lines MEMBER Lines)
public:
    using TfrxMemoView::TfrxMemoView;
    QString Lines;
};

// A dialog editor as another library would write one: it changes its object
// itself when confirmed.
class MarkerEditor : public jx::engine::TfrxClassProperty {
public:
    MarkerEditor(QWidget* designer, QString tag, bool confirm = true)
        : TfrxClassProperty(designer), tag(std::move(tag)), confirm(confirm) {}
    jx::engine::TfrxPropertyAttributes GetAttributes() const override {
        return jx::engine::paDialog | jx::engine::paReadOnly;
    }
    QString GetValue() const override { return QStringLiteral("(marker %1)").arg(tag); }
    bool Edit() override {
        if (!confirm) return false;
        Component()->setProperty(PropertyName().toLatin1().constData(), QStringList{QStringLiteral("edited"), tag});
        return true;
    }
    QString tag;
    bool confirm;
};

// Picks from a fixed list; nothing else can be typed.
class PickOnlyEditor : public jx::engine::TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    jx::engine::TfrxPropertyAttributes GetAttributes() const override {
        return jx::engine::paValueList | jx::engine::paReadOnly;
    }
    QStringList GetValues() const override { return {QStringLiteral("Alpha"), QStringLiteral("Beta")}; }
};

} // namespace

using jx::engine::TfrxPropertyEditorCollection;

namespace jx::test {
namespace {

TfrxPropertyEditorCollection::Factory marker(const QString& tag, bool confirm = true) {
    return [tag, confirm](QWidget* designer) { return std::make_unique<MarkerEditor>(designer, tag, confirm); };
}

QString tagOf(const std::unique_ptr<jx::engine::TfrxPropertyEditor>& editor) {
    const auto* m = dynamic_cast<const MarkerEditor*>(editor.get());
    return m ? m->tag : QStringLiteral("<none>");
}

TEST(PropertyEditorRegistryTest, FindsByTypeAliasClassWithSubclassesAndNameIgnoringCase) {
    auto& registry = TfrxPropertyEditorCollection::instance();
    registry.Register(QStringLiteral("TStrings"), ListsProbe::staticMetaObject, QStringLiteral("Lines"),
                      marker(QStringLiteral("A")));
    ListsProbe probe;
    ListsProbeChild child;
    CaptionLines text;
    TfrxMemoView memo;

    const auto found = registry.Find(probe, QStringLiteral("lines"), nullptr);
    ASSERT_EQ(tagOf(found), QStringLiteral("A"));
    EXPECT_EQ(found->Component(), &probe);
    EXPECT_EQ(found->PropertyName(), QStringLiteral("Lines"));

    const struct {
        TfrxComponent* component;
        const char* property;
        const char* tag;
    } cases[] = {
        {&probe, "LINES", "A"},       {&child, "Lines", "A"},  // subclasses too
        {&probe, "Notes", "<none>"},  // another name of the same type
        {&text, "Lines", "<none>"},   // the same name, not a string list
        {&memo, "Text", "<none>"},    {&memo, "Lines", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.component->metaObject()->className()) + "." + c.property);
        EXPECT_EQ(tagOf(registry.Find(*c.component, QString::fromLatin1(c.property), nullptr)),
                  QString::fromLatin1(c.tag));
    }
}

TEST(PropertyEditorRegistryTest, ALaterRegistrationOfTheSameTripleReplacesTheEarlierOne) {
    auto& registry = TfrxPropertyEditorCollection::instance();
    ListsProbe probe;
    ListsProbeChild child;
    registry.Register(QStringLiteral("TStrings"), ListsProbe::staticMetaObject, QStringLiteral("Notes"),
                      marker(QStringLiteral("first")));
    registry.Register(QStringLiteral("TStrings"), ListsProbe::staticMetaObject, QStringLiteral("NOTES"),
                      marker(QStringLiteral("second")));
    EXPECT_EQ(tagOf(registry.Find(probe, QStringLiteral("Notes"), nullptr)), QStringLiteral("second"));
    EXPECT_EQ(tagOf(registry.Find(child, QStringLiteral("Notes"), nullptr)), QStringLiteral("second"));

    // A registration for the subclass is the more specific one there.
    registry.Register(QStringLiteral("QStringList"), ListsProbeChild::staticMetaObject, QStringLiteral("Notes"),
                      marker(QStringLiteral("child")));
    EXPECT_EQ(tagOf(registry.Find(child, QStringLiteral("Notes"), nullptr)), QStringLiteral("child"));
    EXPECT_EQ(tagOf(registry.Find(probe, QStringLiteral("Notes"), nullptr)), QStringLiteral("second"));
}

TEST(PropertyEditorRegistryTest, TypesAreQtNamesAliasesOrEnumerationsWithoutTheirNamespace) {
    auto& registry = TfrxPropertyEditorCollection::instance();
    ListsProbeChild child;
    const struct {
        const char* type;
        const char* property;
    } cases[] = {
        {"String", "Caption"},      {"QString", "Caption"},     {"TfrxHAlign", "HAlign"},
        {"frx::TfrxVAlign", "VAlign"}, {"Double", "GapX"},     {"TColor", "Color"},
        {"TFont", "Font"},          {"Boolean", "WordWrap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString tag = QString::fromLatin1(c.type);
        registry.Register(tag, ListsProbeChild::staticMetaObject, QString::fromLatin1(c.property), marker(tag));
        EXPECT_EQ(tagOf(registry.Find(child, QString::fromLatin1(c.property), nullptr)), tag);
    }
    registry.Register(QStringLiteral("Integer"), ListsProbeChild::staticMetaObject, QStringLiteral("Left"),
                      marker(QStringLiteral("wrong type")));
    EXPECT_EQ(tagOf(registry.Find(child, QStringLiteral("Left"), nullptr)), QStringLiteral("<none>"));
}

class RegisteredEditorInInspectorTest : public InspectorFixture {
protected:
    void SetUp() override {
        jx::engine::ClassRegistry::instance().registerClass<ListsProbe>();
        place<ListsProbe>(object(QStringLiteral("MasterData1")), QStringLiteral("Probe1"));
        report.Modified = false;
    }
};

TEST_F(RegisteredEditorInInspectorTest, TheInspectorShowsAndRunsTheRegisteredEditor) {
    TfrxPropertyEditorCollection::instance().Register(QStringLiteral("TStrings"), ListsProbe::staticMetaObject,
                                                      QStringLiteral("Items"), marker(QStringLiteral("ok")));
    select({QStringLiteral("Probe1")});
    EXPECT_EQ(shown(QStringLiteral("Items")), QStringLiteral("(marker ok)"));
    EXPECT_EQ(shown(QStringLiteral("Spare")), QStringLiteral("(TStrings)")) << "the default editor elsewhere";
    EXPECT_FALSE(inspector->SetPropertyText(QStringLiteral("Items"), QStringLiteral("typed"))) << "read-only";

    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("items")));
    EXPECT_EQ(object<ListsProbe>(QStringLiteral("Probe1"))->Items,
              (QStringList{QStringLiteral("edited"), QStringLiteral("ok")}));
    EXPECT_EQ(document->UndoStack().count(), 1);
    document->Undo();
    EXPECT_TRUE(object<ListsProbe>(QStringLiteral("Probe1"))->Items.isEmpty());
}

TEST_F(RegisteredEditorInInspectorTest, ACancelledRegisteredEditorLeavesNoStep) {
    TfrxPropertyEditorCollection::instance().Register(QStringLiteral("TStrings"), ListsProbe::staticMetaObject,
                                                      QStringLiteral("Items"),
                                                      marker(QStringLiteral("no"), /*confirm=*/false));
    select({QStringLiteral("Probe1")});
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("Items")));
    EXPECT_TRUE(object<ListsProbe>(QStringLiteral("Probe1"))->Items.isEmpty());
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(report.Modified);
}

TEST_F(RegisteredEditorInInspectorTest, AReadOnlyListTakesOnlyItsValues) {
    TfrxPropertyEditorCollection::instance().Register(
        QStringLiteral("String"), ListsProbe::staticMetaObject, QStringLiteral("Caption"),
        [](QWidget* designer) { return std::make_unique<PickOnlyEditor>(designer); });
    select({QStringLiteral("Probe1")});
    QTreeWidgetItem* item = row(QStringLiteral("Caption"));
    ASSERT_NE(item, nullptr);
    inspector->Grid().setCurrentItem(item);
    auto* editor = qobject_cast<engine::InspectorRowEditor*>(inspector->Grid().itemWidget(item, 1));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditorStyle(), engine::InspectorRowEditor::Style::List);

    EXPECT_FALSE(inspector->SetPropertyText(QStringLiteral("Caption"), QStringLiteral("Gamma")));
    EXPECT_TRUE(object<ListsProbe>(QStringLiteral("Probe1"))->Caption.isEmpty());
    EXPECT_TRUE(inspector->SetPropertyText(QStringLiteral("Caption"), QStringLiteral("Beta")));
    EXPECT_EQ(object<ListsProbe>(QStringLiteral("Probe1"))->Caption, QStringLiteral("Beta"));
    EXPECT_EQ(document->UndoStack().count(), 1);
}

} // namespace
} // namespace jx::test

#include "PropertyEditorRegistryTest.moc"
