#include "report/engine/template/TemplateReader.h"

#include "platform/core/Exception.h"
#include "platform/log/Logger.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/template/FileProperty.h"
#include "report/engine/template/LegacyText.h"
#include "report/engine/template/TemplateNames.h"

#include <QIODevice>
#include <QSet>
#include <QXmlStreamReader>

namespace jx::engine {

namespace {

using jx::data::sameTextAscii;

bool sameTextAscii(QStringView a, QLatin1StringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct XmlNode {
    QString name;
    QVector<std::pair<QString, QString>> attributes;
    QVector<XmlNode> children;
    qint64 line = 0;

    const QString* attribute(QLatin1StringView n) const {
        for (const auto& a : attributes)
            if (sameTextAscii(a.first, n)) return &a.second;
        return nullptr;
    }
};

[[noreturn]] void refuse(qint64 line, const QString& cause) {
    throw jx::Exception(QStringLiteral("报表模板第 %1 行有误：%2").arg(line).arg(cause));
}

// Deeper than any template goes; the tree is walked recursively.
constexpr int kMaxDepth = 200;

// The whole document as a tree; text between elements is layout only.
XmlNode parseXml(const QString& text) {
    QXmlStreamReader xml(text);
    QVector<XmlNode> stack;
    XmlNode root;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            refuse(xml.lineNumber(), QStringLiteral("模板中不能有文档类型声明"));
        case QXmlStreamReader::StartElement: {
            if (stack.isEmpty() && haveRoot) refuse(xml.lineNumber(), QStringLiteral("报表元素之后还有元素 %1").arg(xml.name()));
            if (stack.size() >= kMaxDepth) refuse(xml.lineNumber(), QStringLiteral("元素嵌套超过 %1 层").arg(kMaxDepth));
            XmlNode node;
            node.name = xml.name().toString();
            node.line = xml.lineNumber();
            for (const QXmlStreamAttribute& a : xml.attributes())
                node.attributes.push_back({a.qualifiedName().toString(), a.value().toString()});
            stack.push_back(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement: {
            XmlNode done = std::move(stack.back());
            stack.pop_back();
            if (stack.isEmpty()) {
                root = std::move(done);
                haveRoot = true;
            } else {
                stack.back().children.push_back(std::move(done));
            }
            break;
        }
        default: break;
        }
    }
    if (xml.hasError())
        throw jx::Exception(QStringLiteral("报表模板不是有效的 XML（第 %1 行第 %2 列）：%3")
                                .arg(xml.lineNumber())
                                .arg(xml.columnNumber())
                                .arg(xml.errorString()));
    if (!haveRoot) refuse(xml.lineNumber(), QStringLiteral("没有报表元素"));
    return root;
}

KeptElement keptOf(const XmlNode& node) {
    KeptElement kept{node.name, node.attributes, {}};
    kept.children.reserve(node.children.size());
    for (const XmlNode& c : node.children) kept.children.push_back(keptOf(c));
    return kept;
}

class Reader {
public:
    Reader(TfrxReport& report, const TemplateSource& source) : report_(report), source_(source) {}

    TemplateNotes read(const QByteArray& bytes) {
        load(bytes, 0);
        return std::move(notes_);
    }

private:
    static constexpr int kMaxParents = 8;

    void load(const QByteArray& bytes, int depth) {
        int legacy = 0;
        const XmlNode root = parseXml(templateText(bytes, source_.codePage, &legacy));
        notes_.legacyValues += legacy;
        const bool inherited = root.name == names::kInherited;
        if (!inherited && root.name != names::kReport && root.name != QLatin1String(report_.metaObject()->className()))
            refuse(root.line, QStringLiteral("根元素 %1 不是报表模板").arg(root.name));
        if (inherited) loadParent(root, depth);
        applyAttributes(report_, root, /*isRoot=*/true);
        readChildren(report_, root, inherited);
        applyParentFonts();
        readHighlightLists();
    }

    // The format's list of highlight conditions under a memo (kept and
    // written back as the file had it) as the memo's Highlights.
    void readHighlightLists() {
        for (TfrxCustomMemoView* memo : report_.AllObjectsOf<TfrxCustomMemoView>()) {
            memo->Highlights.clear();
            for (const TemplateKeep::Element& e : memo->Kept.elements) {
                if (e.element.name != names::kHighlights) continue;
                for (const KeptElement& item : e.element.children) memo->Highlights.push_back(highlightOf(*memo, item));
            }
        }
    }

    // An item spells what the single Highlight.* attributes spell, without
    // the prefix; its fill colour is Fill.BackColor. A condition that names
    // no font keeps the memo's.
    static TfrxHighlight highlightOf(const TfrxCustomMemoView& memo, const KeptElement& item) {
        TfrxMemoView scratch;
        scratch.Highlight.Font = memo.Font;
        const FileProperties& properties = FileProperties::of(TfrxMemoView::staticMetaObject);
        for (const auto& [name, value] : item.attributes) {
            const QString target = sameTextAscii(name, QLatin1StringView("Fill.BackColor"))
                                       ? QStringLiteral("Highlight.Color")
                                       : QStringLiteral("Highlight.") + name;
            const auto fp = properties.find(target);
            if (!fp) continue;
            if (const auto v = fp->parse(value)) fp->property->write(scratch, *v);
        }
        return scratch.Highlight;
    }

    // A memo under ParentFont (the format's default, so a file names no
    // font for it) writes in the font of the nearest band or page that has
    // one of its own. A memo given a font of its own has left its parent's,
    // as it does on Windows. Objects of a parent template took theirs there.
    void applyParentFonts() {
        for (TfrxCustomMemoView* memo : report_.AllObjectsOf<TfrxCustomMemoView>()) {
            if (memo->Kept.inherited || !memo->Kept.derivedValues.isEmpty() || !takesParentFont(*memo)) continue;
            for (const TfrxComponent* p = memo->Parent(); p && p != &report_; p = p->Parent()) {
                if (!hasOwnFont(*p)) continue;
                takeFont(*memo, *p);
                break;
            }
        }
    }

    static bool isFontAttribute(const QString& name) { return name.startsWith(QLatin1String("Font."), Qt::CaseInsensitive); }

    static bool takesParentFont(const TfrxComponent& object) {
        for (const KeptAttribute& a : object.Kept.attributes) {
            if (isFontAttribute(a.name)) return false;
            if (sameTextAscii(a.name, names::kParentFont) && sameTextAscii(a.value.trimmed(), QLatin1StringView("False")))
                return false;
        }
        return true;
    }

    static bool hasOwnFont(const TfrxComponent& object) {
        return !object.Kept.parentFont.isEmpty() ||
               std::any_of(object.Kept.attributes.begin(), object.Kept.attributes.end(),
                           [](const KeptAttribute& a) { return isFontAttribute(a.name); });
    }

    void takeFont(TfrxCustomMemoView& memo, const TfrxComponent& from) {
        const FileProperties& properties = FileProperties::of(*memo.metaObject());
        const auto apply = [&](const QString& name, const QString& value) {
            if (!isFontAttribute(name)) return;
            const auto fp = properties.find(name);
            if (!fp) return;
            if (const auto v = fp->parse(value)) fp->property->write(memo, *v);
        };
        // What the parent templates gave, then what this file changes.
        for (const auto& [name, value] : from.Kept.parentFont) apply(name, value);
        for (const KeptAttribute& a : from.Kept.attributes) apply(a.name, a.value);
        for (const FileProperty& fp : properties.all())
            if (isFontAttribute(fp.property->name)) memo.Kept.derivedValues.push_back({fp.property->name, fp.text(memo)});
    }

    // The parent template first; then every object it made counts as
    // inherited, its values as the ones the child changes.
    void loadParent(const XmlNode& root, int depth) {
        const QString* parentName = root.attribute(names::kParentReport);
        if (!parentName || parentName->trimmed().isEmpty())
            refuse(root.line, QStringLiteral("继承的模板没有 ParentReport"));
        const QString name = parentName->trimmed();
        for (const QString& below : parentChain_)
            if (below.compare(name, Qt::CaseInsensitive) == 0)
                refuse(root.line, QStringLiteral("模板继承成环：父模板 %1 又继承自己（%2）")
                                      .arg(name, (parentChain_ + QStringList{name}).join(QStringLiteral(" → "))));
        if (depth >= kMaxParents) refuse(root.line, QStringLiteral("模板继承层次太深：父模板 %1 超过 %2 层").arg(name).arg(kMaxParents));
        if (!source_.parent) refuse(root.line, QStringLiteral("找不到父模板 %1").arg(name));
        QByteArray parentBytes;
        try {
            parentBytes = source_.parent(name);
        } catch (const jx::Exception& e) {
            refuse(root.line, QStringLiteral("找不到父模板 %1：%2").arg(name, e.message()));
        }
        parentChain_.push_back(name);
        try {
            load(parentBytes, depth + 1);
        } catch (const jx::Exception& e) {
            throw jx::Exception(QStringLiteral("父模板 %1：%2").arg(name, e.message()));
        }
        parentChain_.pop_back();
        QList<TfrxComponent*> objects = report_.AllObjects();
        objects.prepend(&report_);
        for (TfrxComponent* c : objects) {
            TemplateKeep& kept = c->Kept;
            for (const KeptAttribute& a : kept.attributes)
                if (isFontAttribute(a.name)) kept.parentFont.push_back({a.name, a.value});
            kept.attributes.clear();
            for (auto& e : kept.elements) e.fromParent = true;
            kept.inherited = true;
            kept.parentValues.clear();
            for (const FileProperty& fp : FileProperties::of(*c->metaObject()).all())
                kept.parentValues.push_back({fp.property->name, fp.text(*c)});
        }
    }

    void readChildren(TfrxComponent& parent, const XmlNode& node, bool inheritedFile) {
        const ClassRegistry& registry = ClassRegistry::instance();
        int known = parent.Objects().size();
        for (const XmlNode& child : node.children) {
            if (&parent == &report_ && child.name == names::kVariables) {
                readVariables(child);
                keep(parent, child, known, /*placeholder=*/true);
                continue;
            }
            if (inheritedFile && child.name == names::kInherited) {
                TfrxComponent* existing = inheritedChild(parent, child);
                if (existing) {
                    applyAttributes(*existing, child, false);
                    readChildren(*existing, child, true);
                    continue;
                }
                warn(child.name + QLatin1Char(' ') + (child.attribute(names::kName) ? *child.attribute(names::kName) : QString()),
                     QStringLiteral("继承的对象 %1 在父模板中没有").arg(child.attribute(names::kName) ? *child.attribute(names::kName) : QString()));
                keep(parent, child, known);
                continue;
            }
            const QMetaObject* meta = registry.find(child.name);
            if (!meta || !parent.CanContain(*meta)) {
                if (!isStructure(child.name)) {
                    if (!meta) noteClass(child.name);
                    else warn(child.name + QLatin1String(" in ") + QLatin1String(parent.metaObject()->className()),
                              QStringLiteral("%1 不能放在 %2 中，原样保留")
                                  .arg(child.name, QLatin1String(parent.metaObject()->className())));
                }
                keep(parent, child, known);
                continue;
            }
            std::unique_ptr<TfrxComponent> created = registry.create(child.name);
            TfrxComponent& object = *created;
            object.SetParent(&parent);
            created.release(); // owned by its parent from here on
            ++known;
            applyAttributes(object, child, false);
            readChildren(object, child, false);
        }
    }

    static bool isStructure(const QString& name) {
        return name == names::kDatasets || name == names::kStyle || name == names::kStyles ||
               name == names::kVariables || name == names::kFormats || name == names::kHighlights;
    }

    TfrxComponent* inheritedChild(TfrxComponent& parent, const XmlNode& node) {
        const QString* name = node.attribute(names::kName);
        if (!name) return nullptr;
        for (TfrxComponent* c : parent.Objects())
            if (sameTextAscii(c->Name(), *name)) return c;
        return nullptr;
    }

    void keep(TfrxComponent& parent, const XmlNode& node, int before, bool placeholder = false) {
        TemplateKeep::Element e;
        e.before = before;
        e.placeholder = placeholder;
        if (!placeholder) e.element = keptOf(node);
        else e.element.name = node.name;
        parent.Kept.elements.push_back(std::move(e));
    }

    void applyAttributes(TfrxComponent& object, const XmlNode& node, bool isRoot) {
        const FileProperties& properties = FileProperties::of(*object.metaObject());
        const QString className = QLatin1String(object.metaObject()->className());
        QVector<std::pair<qsizetype, FileProperty>> bound;
        for (const auto& [name, value] : node.attributes) {
            KeptAttribute kept{name, value, QString(), false};
            std::optional<FileProperty> fp;
            if (!(isRoot && sameTextAscii(name, names::kName))) fp = properties.find(name);
            if (fp) {
                if (const auto v = fp->parse(value)) {
                    try {
                        fp->property->write(object, *v);
                        kept.bound = true;
                    } catch (const jx::Exception& e) {
                        warn(className + QLatin1Char('.') + name, e.message());
                    }
                } else {
                    warn(className + QLatin1Char('.') + name,
                         QStringLiteral("%1 的属性 %2 的值“%3”无法使用，原样保留").arg(className, name, value.left(40)));
                }
            } else if (!isKnownFileAttribute(name)) {
                noteAttribute(className, name);
            }
            if (kept.bound) bound.push_back({object.Kept.attributes.size(), *fp});
            object.Kept.attributes.push_back(std::move(kept));
        }
        // After all of them: paper sizes and orientation change the measures.
        for (const auto& [index, fp] : bound) object.Kept.attributes[index].loadedValue = fp.text(object);
    }

    void readVariables(const XmlNode& node) {
        TfrxVariables& variables = report_.Variables();
        for (const XmlNode& item : node.children) {
            const QString* name = item.attribute(names::kVariableName);
            if (item.name != names::kVariable || !name || name->trimmed().isEmpty()) {
                warn(QStringLiteral("Variables.") + item.name, QStringLiteral("变量表中的元素 %1 无效，已略过").arg(item.name));
                continue;
            }
            const QString* value = item.attribute(names::kVariableValue);
            // Categories are items whose name starts with a blank.
            variables.SetValue(*name, value ? *value : QString());
        }
    }

    void noteClass(const QString& name) {
        if (notes_.unknownClasses.contains(name)) return;
        notes_.unknownClasses.push_back(name);
        jx::log::PostLog(jx::log::Level::Warning, QStringLiteral("报表模板中有引擎不使用的对象类 %1，原样保留").arg(name));
    }

    void noteAttribute(const QString& className, const QString& name) {
        const QString key = className + QLatin1Char('.') + name;
        if (notes_.unknownAttributes.contains(key)) return;
        notes_.unknownAttributes.push_back(key);
        jx::log::PostLog(jx::log::Level::Warning, QStringLiteral("报表模板中 %1 的属性 %2 引擎不使用，原样保留").arg(className, name));
    }

    void warn(const QString& key, const QString& text) {
        if (warned_.contains(key)) return;
        warned_.insert(key);
        jx::log::PostLog(jx::log::Level::Warning, text);
    }

    TfrxReport& report_;
    const TemplateSource& source_;
    TemplateNotes notes_;
    QSet<QString> warned_;
    QStringList parentChain_; // the parents being loaded, from the child's own upwards
};

} // namespace

TemplateNotes ReadTemplate(TfrxReport& report, const QByteArray& bytes, const TemplateSource& source) {
    return Reader(report, source).read(bytes);
}

TemplateNotes ReadTemplate(TfrxReport& report, QIODevice& stream, const TemplateSource& source) {
    const QByteArray bytes = stream.readAll();
    return ReadTemplate(report, bytes, source);
}

} // namespace jx::engine
