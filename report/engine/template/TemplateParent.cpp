#include "report/engine/template/TemplateParent.h"

#include "report/engine/template/LegacyText.h"
#include "report/engine/template/TemplateNames.h"

#include <QXmlStreamReader>

namespace jx::engine {

std::optional<QString> InheritedParentName(const QByteArray& templateBytes, const QByteArray& codePage) {
    QXmlStreamReader xml(templateText(templateBytes, codePage));
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: return std::nullopt; // refused by the load
        case QXmlStreamReader::StartElement:
            if (xml.name() != names::kInherited) return std::nullopt;
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.qualifiedName().compare(names::kParentReport, Qt::CaseInsensitive) == 0)
                    return a.value().trimmed().toString();
            return QString();
        default: break;
        }
    }
    return std::nullopt;
}

} // namespace jx::engine
