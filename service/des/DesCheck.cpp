#include "service/des/DesCheck.h"

#include "service/des/Des.h"

namespace jx::service {

DesCheckResult RunDesCheck(const QString& key) {
    DesCheckResult result;
    result.cipherText = DesEncryptText(kDesCheckSample, key);
    result.base64 = QString::fromLatin1(result.cipherText.toUtf8().toBase64());
    return result;
}

} // namespace jx::service
