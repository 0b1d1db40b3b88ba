#pragma once
// The tray window's hidden DES check: a fixed sample text enciphered under
// the configured key, shown as it comes and as Base64 of its UTF-8 form.
#include <QString>

namespace jx::service {

inline const QString kDesCheckSample = QStringLiteral("select 1 from dual");

struct DesCheckResult {
    QString cipherText;  // DesEncryptText(sample, key)
    QString base64;      // Base64 of cipherText's UTF-8 bytes
};

DesCheckResult RunDesCheck(const QString& key);

} // namespace jx::service
