#include "report/engine/template/TemplateWriter.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/template/StoredProperty.h"
#include "report/engine/template/TemplateNames.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamWriter>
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
        xml_.writeStartDocument();
        xml_.writeStartElement(names::kReport);
        const TfrxReport defaults(nullptr);
        for (const StoredProperty& p : storedProperties(TfrxReport::staticMetaObject)) {
            if (p.name == QLatin1String("Name")) continue;
            writeAttribute(report, defaults, p);
        }
        writeVariables(report.Variables());
        writeChildren(report);
        xml_.writeEndElement();
        xml_.writeEndDocument();
        if (xml_.hasError()) throw jx::Exception(QStringLiteral("报表模板写入失败"));
    }

private:
    void writeObject(const TfrxComponent& object) {
        const QMetaObject& meta = *object.metaObject();
        xml_.writeStartElement(QLatin1String(meta.className()));
        const TfrxComponent& defaults = prototype(meta);
        for (const StoredProperty& p : storedProperties(meta)) writeAttribute(object, defaults, p);
        writeChildren(object);
        xml_.writeEndElement();
    }

    void writeChildren(const TfrxComponent& parent) {
        const ClassRegistry& registry = ClassRegistry::instance();
        for (const TfrxComponent* child : parent.Objects()) {
            // Only objects of registered classes belong to the template.
            if (registry.find(QLatin1String(child->metaObject()->className())) == child->metaObject())
                writeObject(*child);
        }
    }

    void writeAttribute(const QObject& object, const QObject& defaults, const StoredProperty& p) {
        const QString value = p.text(object);
        if (value == p.text(defaults)) return;
        if (!isXmlText(value))
            throw jx::Exception(QStringLiteral("对象 %1 的属性 %2 含有报表模板无法保存的控制字符")
                                    .arg(object.objectName(), p.name));
        xml_.writeAttribute(p.name, value);
    }

    void writeVariables(const TfrxVariables& variables) {
        if (variables.Count() == 0) return;
        xml_.writeStartElement(names::kVariables);
        for (const TfrxVariable& v : variables.Items()) {
            if (!isXmlText(v.Name) || !isXmlText(v.Value))
                throw jx::Exception(QStringLiteral("变量 %1 含有报表模板无法保存的控制字符").arg(v.Name));
            xml_.writeStartElement(names::kVariable);
            xml_.writeAttribute(names::kVariableName, v.Name);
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
