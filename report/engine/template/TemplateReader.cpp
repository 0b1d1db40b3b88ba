#include "report/engine/template/TemplateReader.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/template/StoredProperty.h"
#include "report/engine/template/TemplateNames.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace jx::engine {

namespace {

class Reader {
public:
    Reader(TfrxReport& report, QIODevice& device) : report_(report), xml_(&device) {}

    void read() {
        if (!nextElement()) fail(QStringLiteral("没有报表元素"));
        const QString root = xml_.name().toString();
        if (root != names::kReport && root != QLatin1String(report_.metaObject()->className()))
            fail(QStringLiteral("根元素 %1 不是报表").arg(root));
        applyAttributes(report_, storedProperties(TfrxReport::staticMetaObject), /*root=*/true);
        readChildren(report_);
        // Nothing may follow the report element but comments and blanks.
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement()) fail(QStringLiteral("报表元素之后还有元素 %1").arg(xml_.name().toString()));
        }
        checkXml();
    }

private:
    // Moves to the next start element of the current level; false at the
    // end of the enclosing element.
    bool nextElement() {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::Characters:
                if (!xml_.isWhitespace()) fail(QStringLiteral("意外的文本“%1”").arg(xml_.text().toString().left(40)));
                break;
            default: break;
            }
        }
        checkXml();
        fail(QStringLiteral("模板不完整"));
    }

    void readChildren(TfrxComponent& parent) {
        while (nextElement()) {
            const QString name = xml_.name().toString();
            if (&parent == &report_ && name == names::kVariables) {
                readVariables();
                continue;
            }
            const ClassRegistry& registry = ClassRegistry::instance();
            if (!registry.contains(name)) fail(QStringLiteral("未知的报表对象类 %1").arg(name));
            std::unique_ptr<TfrxComponent> created = registry.create(name);
            if (!parent.CanContain(*created->metaObject()))
                fail(QStringLiteral("%1 不能放在 %2 中").arg(name, QLatin1String(parent.metaObject()->className())));
            TfrxComponent& object = *created;
            object.SetParent(&parent);
            created.release(); // owned by its parent from here on
            applyAttributes(object, storedProperties(*object.metaObject()), /*root=*/false);
            readChildren(object);
        }
    }

    void applyAttributes(QObject& object, const QVector<StoredProperty>& properties, bool root) {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            const QString name = a.name().toString();
            const StoredProperty* p = findStoredProperty(properties, name);
            if (!p || (root && p->name == QLatin1String("Name")))
                fail(QStringLiteral("%1 没有属性 %2").arg(xml_.name().toString(), name));
            try {
                p->setText(object, a.value().toString());
            } catch (const jx::Exception& e) {
                fail(e.message());
            }
        }
    }

    void readVariables() {
        TfrxVariables& variables = report_.Variables();
        while (nextElement()) {
            if (xml_.name() != names::kVariable) fail(QStringLiteral("变量表中的元素 %1 无效").arg(xml_.name().toString()));
            const QXmlStreamAttributes attributes = xml_.attributes();
            if (!attributes.hasAttribute(names::kVariableName)) fail(QStringLiteral("变量没有名称"));
            for (const QXmlStreamAttribute& a : attributes)
                if (a.name() != names::kVariableName && a.name() != names::kVariableValue)
                    fail(QStringLiteral("变量没有属性 %1").arg(a.name().toString()));
            const QString name = attributes.value(names::kVariableName).toString();
            if (variables.Contains(name)) fail(QStringLiteral("变量 %1 重复").arg(name));
            try {
                variables.SetValue(name, attributes.value(names::kVariableValue).toString());
            } catch (const jx::Exception& e) {
                fail(e.message());
            }
            if (nextElement()) fail(QStringLiteral("变量 %1 中有意外的元素").arg(name));
        }
    }

    void checkXml() {
        if (xml_.hasError())
            throw jx::Exception(QStringLiteral("报表模板不是有效的 XML（第 %1 行第 %2 列）：%3")
                                    .arg(xml_.lineNumber())
                                    .arg(xml_.columnNumber())
                                    .arg(xml_.errorString()));
    }

    [[noreturn]] void fail(const QString& message) {
        checkXml();
        throw jx::Exception(QStringLiteral("报表模板第 %1 行有误：%2").arg(xml_.lineNumber()).arg(message));
    }

    TfrxReport& report_;
    QXmlStreamReader xml_;
};

} // namespace

void ReadTemplate(TfrxReport& report, QIODevice& stream) { Reader(report, stream).read(); }

} // namespace jx::engine
