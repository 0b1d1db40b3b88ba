#pragma once
// BSTR: UTF-16 text preceded by its length in bytes (32 bits) and followed
// by a zero character; the pointer addresses the first character. A null
// BSTR is empty text.
#include "platform/com/Types.h"

#include <QString>
#include <QStringView>
#include <utility>

namespace jx::com {

BSTR SysAllocString(LPCOLESTR text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // null text: zeros
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
int SysReAllocString(BSTR* bstr, LPCOLESTR text);
int SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// Conversions to and from Qt text.
BSTR SysAllocString(QStringView text);
QString toQString(const OLECHAR* bstr);  // a BSTR: its full length
QString fromOleString(LPCOLESTR text);   // zero-terminated text
inline const OLECHAR* oleText(const QString& text) {
    return reinterpret_cast<const OLECHAR*>(text.utf16());
}

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(QStringView text) : b_(SysAllocString(text)) {}
    explicit Bstr(const QString& text) : b_(SysAllocString(QStringView(text))) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        if (this != &other) {
            SysFreeString(b_);
            b_ = std::exchange(other.b_, nullptr);
        }
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    static Bstr attach(BSTR b) {
        Bstr r;
        r.b_ = b;
        return r;
    }
    BSTR get() const { return b_; }
    BSTR detach() { return std::exchange(b_, nullptr); }
    // For out parameters: frees the held text first.
    BSTR* out() {
        SysFreeString(std::exchange(b_, nullptr));
        return &b_;
    }
    UINT length() const { return SysStringLen(b_); }
    QString toQString() const { return jx::com::toQString(b_); }

private:
    BSTR b_ = nullptr;
};

} // namespace jx::com
