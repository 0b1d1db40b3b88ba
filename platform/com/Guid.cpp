#include "platform/com/Guid.h"

#include "platform/com/Bstr.h"
#include "platform/com/Runtime.h"

#include <cstring>

namespace jx::com {

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; false when one is not a hex digit.
bool readHex(QStringView text, qsizetype pos, int digits, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = hexValue(text[pos + i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<unsigned>(v);
    }
    return true;
}

} // namespace

QString guidToString(const GUID& g) {
    return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                             g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                             g.Data4[7]);
}

std::optional<GUID> guidFromString(QStringView text) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' || text[14] != u'-' ||
        text[19] != u'-' || text[24] != u'-')
        return std::nullopt;
    GUID g;
    std::uint64_t v = 0;
    if (!readHex(text, 1, 8, v)) return std::nullopt;
    g.Data1 = static_cast<std::uint32_t>(v);
    if (!readHex(text, 10, 4, v)) return std::nullopt;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!readHex(text, 15, 4, v)) return std::nullopt;
    g.Data3 = static_cast<std::uint16_t>(v);
    const qsizetype bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, bytePos[i], 2, v)) return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    return g;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
    if (!buffer || size < 39) return 0;
    const QString text = guidToString(guid);
    std::memcpy(buffer, text.utf16(), 38 * sizeof(OLECHAR));
    buffer[38] = 0;
    return 39;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
    if (!iid) return E_INVALIDARG;
    if (auto g = guidFromString(fromOleString(text))) {
        *iid = *g;
        return S_OK;
    }
    *iid = GUID_NULL;
    return E_INVALIDARG;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!clsid) return E_INVALIDARG;
    const QString s = fromOleString(text);
    if (s.startsWith(u'{')) {
        if (auto g = guidFromString(s)) {
            *clsid = *g;
            return S_OK;
        }
        *clsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    const HRESULT hr = CLSIDFromProgID(text, clsid);
    return hr == REGDB_E_CLASSNOTREG ? CO_E_CLASSSTRING : hr;
}

} // namespace jx::com

std::size_t std::hash<jx::com::GUID>::operator()(const jx::com::GUID& g) const noexcept {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, &g, 8);
    std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
    return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
}
