#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace jx::com {

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t* header(BSTR b) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(b) - kPrefix); }

// Room for the length, the bytes and a zero character (two zero bytes).
BSTR allocateBytes(const void* bytes, UINT byteLength) {
    if (byteLength > std::numeric_limits<std::uint32_t>::max() - kPrefix - 2) return nullptr;
    auto* block = static_cast<char*>(std::malloc(kPrefix + byteLength + 2));
    if (!block) return nullptr;
    const std::uint32_t len = byteLength;
    std::memcpy(block, &len, kPrefix);
    if (bytes)
        std::memcpy(block + kPrefix, bytes, byteLength);
    else
        std::memset(block + kPrefix, 0, byteLength);
    block[kPrefix + byteLength] = 0;
    block[kPrefix + byteLength + 1] = 0;
    return reinterpret_cast<BSTR>(block + kPrefix);
}

UINT oleLength(LPCOLESTR text) {
    UINT n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

} // namespace

BSTR SysAllocString(LPCOLESTR text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, oleLength(text));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > std::numeric_limits<UINT>::max() / 2) return nullptr;
    return allocateBytes(text, length * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return allocateBytes(bytes, length); }

int SysReAllocString(BSTR* bstr, LPCOLESTR text) { return SysReAllocStringLen(bstr, text, oleLength(text)); }

int SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
    if (!bstr) return FALSE;
    BSTR fresh = SysAllocStringLen(text, length);
    if (!fresh) return FALSE;
    SysFreeString(*bstr);
    *bstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(header(bstr));
}

UINT SysStringByteLen(BSTR bstr) { return bstr ? *header(bstr) : 0; }

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

BSTR SysAllocString(QStringView text) {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}

QString toQString(const OLECHAR* bstr) {
    if (!bstr) return {};
    return QString::fromUtf16(bstr, SysStringLen(const_cast<BSTR>(bstr)));
}

QString fromOleString(LPCOLESTR text) {
    if (!text) return {};
    return QString::fromUtf16(text, oleLength(text));
}

} // namespace jx::com
