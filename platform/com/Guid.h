#pragma once
// Globally unique identifiers and their braced upper-case text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", the form registrations and pages use.
#include "platform/com/Types.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>

namespace jx::com {

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr GUID GUID_NULL{};
constexpr IID IID_NULL{};

// Braced upper-case text.
QString guidToString(const GUID& guid);
// Accepts the braced form in either letter case; nothing for any other text.
std::optional<GUID> guidFromString(QStringView text);

// Into a caller's buffer of at least 39 characters (38 and the terminating
// zero); answers the characters written including the zero, 0 when too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
// A braced GUID or a ProgID registered for a class; CO_E_CLASSSTRING otherwise.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

} // namespace jx::com

template <>
struct std::hash<jx::com::GUID> {
    std::size_t operator()(const jx::com::GUID& g) const noexcept;
};
