#include "report/engine/views/ZintSymbol.h"

#include <zint.h>

namespace jx::engine {

void ZintSymbol::Deleter::operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }

ZintSymbol::ZintSymbol(int symbology) : FSymbol(ZBarcode_Create()) {
    if (!FSymbol) throw std::bad_alloc();
    FSymbol->symbology = symbology;
    FSymbol->input_mode = UNICODE_MODE;
}

ZintSymbol::~ZintSymbol() = default;

bool ZintSymbol::Encode(const QByteArray& data) {
    const int result = ZBarcode_Encode_and_Buffer_Vector(FSymbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                         int(data.size()), 0);
    if (result >= ZINT_ERROR) {
        FError = QString::fromUtf8(FSymbol->errtxt);
        return false;
    }
    return true;
}

} // namespace jx::engine
