#include "report/engine/template/TemplateWriter.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/template/FileProperty.h"
#include "report/engine/template/TemplateNames.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QSet>
#include <QXmlStreamWriter>
#include <cmath>
#include <memory>

namespace jx::engine {

namespace {

// Characters that XML 1.0 cannot carry, not even as references.
bool isXmlText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
        if (c == 0xFFFE || c == 0xFFFF) return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

class Writer {
public:
    explicit Writer(QIODevice& device) : xml_(&device) {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
    }

    void write(const TfrxReport& report) {
        xml_.writeStartDocument(QStringLiteral("1.0"), false);
        const bool inherited = report.Kept.inherited;
        xml_.writeStartElement(inherited ? names::kInherited : names::kReport);
        const TfrxReport defaults(nullptr);
        writeAttributes(report, defaults, /*isRoot=*/true);
        writeChildren(report);
        xml_.writeEndElement();
        xml_.writeEndDocument();
        if (xml_.hasError()) throw jx::Exception(QStringLiteral("报表模板写入失败"));
    }

private:
    void writeObject(const TfrxComponent& object) {
        const QMetaObject& meta = *object.metaObject();
        xml_.writeStartElement(object.Kept.inherited ? names::kInherited : QLatin1String(meta.className()));
        writeAttributes(object, prototype(meta), false);
        writeChildren(object);
        xml_.writeEndElement();
    }

    void writeChildren(const TfrxComponent& parent) {
        const ClassRegistry& registry = ClassRegistry::instance();
        const auto& kept = parent.Kept.elements;
        qsizetype next = 0;
        int known = 0;
        auto keptUpTo = [&](int before) {
            for (; next < kept.size() && kept[next].before <= before; ++next) writeKept(parent, kept[next]);
        };
        if (&parent == parent.Report() && !hasVariablesPlace(parent)) {
            // A report made here: the variables before the pages.
            keptUpTo(0);
            writeVariables(*parent.Report(), false);
        }
        for (const TfrxComponent* child : parent.Objects()) {
            keptUpTo(known);
            // Only objects of registered classes belong to the template; an
            // inherited object the child leaves as it was is the parent's.
            if (registry.find(QLatin1String(child->metaObject()->className())) == child->metaObject() &&
                changedHere(*child))
                writeObject(*child);
            ++known;
        }
        keptUpTo(INT_MAX);
    }

    // Whether an object has anything of this template: always for objects
    // of its own, for inherited ones a value or child that differs from the
    // parent template.
    bool changedHere(const TfrxComponent& object) {
        if (!object.Kept.inherited) return true;
        if (!object.Kept.attributes.isEmpty()) return true;
        for (const auto& e : object.Kept.elements)
            if (!e.fromParent && !e.placeholder) return true;
        const FileProperties& properties = FileProperties::of(*object.metaObject());
        const TfrxComponent& defaults = prototype(*object.metaObject());
        for (const FileProperty& fp : properties.all())
            if (fp.text(object) != baseline(object, defaults, fp)) return true;
        for (const TfrxComponent* child : object.Objects())
            if (changedHere(*child)) return true;
        return false;
    }

    static bool hasVariablesPlace(const TfrxComponent& report) {
        for (const auto& e : report.Kept.elements)
            if (e.placeholder) return true;
        return false;
    }

    void writeKept(const TfrxComponent& parent, const TemplateKeep::Element& e) {
        if (e.placeholder) {
            if (&parent == parent.Report() && !variablesWritten_) writeVariables(*parent.Report(), true);
            return;
        }
        // The parent template holds its own.
        if (e.fromParent) return;
        writeElement(e.element);
    }

    void writeElement(const KeptElement& e) {
        xml_.writeStartElement(e.name);
        for (const auto& [name, value] : e.attributes) writeAttribute(QString(), name, value);
        for (const KeptElement& c : e.children) writeElement(c);
        xml_.writeEndElement();
    }

    void writeAttributes(const TfrxComponent& object, const QObject& defaults, bool isRoot) {
        const FileProperties& properties = FileProperties::of(*object.metaObject());
        QSet<const StoredProperty*> written;
        // Name comes first in the file, also for objects made here.
        const bool keptHasName = std::any_of(object.Kept.attributes.begin(), object.Kept.attributes.end(),
                                             [](const KeptAttribute& a) { return a.name == names::kName; });
        if (!isRoot && !keptHasName) {
            for (const FileProperty& fp : properties.all()) {
                if (fp.property->name != names::kName) continue;
                writeAttribute(object.Name(), fp.fileName, fp.text(object));
                written.insert(fp.property);
            }
        }
        QSet<const StoredProperty*> exactSizes;
        for (const KeptAttribute& a : object.Kept.attributes) {
            if (!a.bound) {
                writeAttribute(object.Name(), a.name, a.value);
                continue;
            }
            // A property the file gives twice ("Color" and "Fill.BackColor")
            // keeps both attributes.
            const auto fp = properties.find(a.name);
            if (!fp || !object.StoresProperty(fp->property->name)) continue;
            const QString now = fp->text(object);
            writeAttribute(object.Name(), a.name, now == a.loadedValue ? a.value : now);
            written.insert(fp->property);
            if (fp->spelling == FileSpelling::Plain && fp->property->name.endsWith(QLatin1String("Font.Size")))
                exactSizes.insert(fp->property);
        }
        // A font once taken from the parent and now changed is written whole,
        // as the object's own.
        const auto isFont = [](const FileProperty& fp) { return fp.property->name.startsWith(QLatin1String("Font.")); };
        const bool ownFontNow =
            !object.Kept.derivedValues.isEmpty() &&
            std::any_of(properties.all().begin(), properties.all().end(), [&](const FileProperty& fp) {
                return isFont(fp) && fp.text(object) != baseline(object, defaults, fp);
            });
        for (const FileProperty& fp : properties.all()) {
            if (written.contains(fp.property)) continue;
            if (isRoot && fp.property->name == names::kName) continue;
            if (!object.StoresProperty(fp.property->name)) continue;
            const QString now = fp.text(object);
            if (now == baseline(object, defaults, fp) && !(ownFontNow && isFont(fp))) continue;
            writeAttribute(object.Name(), fp.fileName, now);
            written.insert(fp.property);
        }
        if (ownFontNow &&
            std::none_of(object.Kept.attributes.begin(), object.Kept.attributes.end(),
                         [](const KeptAttribute& a) { return a.name == names::kParentFont; }))
            writeAttribute(object.Name(), names::kParentFont, QStringLiteral("False"));
        // Font.Height counts whole pixels; a size between them (14 pt is
        // 18.67 pixels) follows as Font.Size, which the Windows engine
        // reads too, so that the size comes back as it was set.
        for (const FileProperty& fp : properties.all()) {
            if (fp.spelling != FileSpelling::FontHeight || !written.contains(fp.property) ||
                exactSizes.contains(fp.property))
                continue;
            const double size = fp.property->read(object).toDouble();
            const double pixels = size * 96.0 / 72.0;
            if (std::abs(pixels - std::round(pixels)) < 1e-9) continue;
            writeAttribute(object.Name(), fp.property->name,
                           QString::number(size, 'g', QLocale::FloatingPointShortest));
        }
    }

    // What an unwritten property is compared with: the value taken from the
    // parent object (ParentFont), the parent template's value for an
    // inherited object, a new object's otherwise.
    static QString baseline(const TfrxComponent& object, const QObject& defaults, const FileProperty& fp) {
        for (const auto& [name, value] : object.Kept.derivedValues)
            if (name == fp.property->name) return value;
        if (object.Kept.inherited) {
            for (const auto& [name, value] : object.Kept.parentValues)
                if (name == fp.property->name) return value;
        }
        return fp.text(defaults);
    }

    void writeAttribute(const QString& objectName, const QString& name, const QString& value) {
        if (!isXmlText(value))
            throw jx::Exception(
                QStringLiteral("对象 %1 的属性 %2 含有报表模板无法保存的控制字符").arg(objectName, name));
        xml_.writeAttribute(name, value);
    }

    void writeVariables(const TfrxReport& report, bool evenEmpty) {
        variablesWritten_ = true;
        const TfrxVariables& variables = report.Variables();
        if (variables.Count() == 0 && !evenEmpty) return;
        xml_.writeStartElement(names::kVariables);
        for (const TfrxVariable& v : variables.Items()) {
            if (!isXmlText(v.Name) || !isXmlText(v.Value))
                throw jx::Exception(QStringLiteral("变量 %1 含有报表模板无法保存的控制字符").arg(v.Name));
            xml_.writeStartElement(names::kVariable);
            xml_.writeAttribute(names::kVariableName, v.Name);
            // A category (a name starting with a blank) has no value.
            if (!(v.Name.startsWith(QLatin1Char(' ')) && v.Value.isEmpty()))
                xml_.writeAttribute(names::kVariableValue, v.Value);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    // A new object of the class: its values are the defaults.
    const TfrxComponent& prototype(const QMetaObject& meta) {
        auto& slot = prototypes_[&meta];
        if (!slot) slot = ClassRegistry::instance().create(QLatin1String(meta.className()));
        return *slot;
    }

    QXmlStreamWriter xml_;
    QHash<const QMetaObject*, std::shared_ptr<TfrxComponent>> prototypes_;
    bool variablesWritten_ = false;
};

} // namespace

void WriteTemplate(const TfrxReport& report, QIODevice& stream) {
    // Written to memory first, so that a failure leaves the stream untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Writer(buffer).write(report);
    if (stream.write(bytes) != bytes.size())
        throw jx::Exception(QStringLiteral("报表模板写入失败：%1").arg(stream.errorString()));
}

} // namespace jx::engine
