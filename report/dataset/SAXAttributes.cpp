#include "report/dataset/SAXInterfaces.h"

#include "report/dataset/SAXNames.h"


SAXAttributes::SAXAttributes(const char* const* pairs) : FPairs(pairs) {
    while (FPairs[2 * FCount]) ++FCount;
}

QUtf8StringView SAXAttributes::localName(int index) const { return saxLocalName(FPairs[2 * index]); }

QString SAXAttributes::value(int index) const { return QString::fromUtf8(FPairs[2 * index + 1]); }

QUtf8StringView saxLocalName(const char* expandedName) {
    const char* local = expandedName;
    const char* end = expandedName;
    for (; *end; ++end) {
        if (*end == jx::dataset::kNamespaceSeparator) local = end + 1;
    }
    return QUtf8StringView(local, end - local);
}
