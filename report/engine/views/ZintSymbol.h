#pragma once
// One symbol encoded by libzint and laid out as vectors: rectangles,
// hexagons, circles and strings in zint's units (two to a module).
#include <QByteArray>
#include <QString>
#include <memory>

struct zint_symbol;

namespace jx::engine {

class ZintSymbol {
public:
    explicit ZintSymbol(int symbology);
    ~ZintSymbol();
    ZintSymbol(const ZintSymbol&) = delete;
    ZintSymbol& operator=(const ZintSymbol&) = delete;

    zint_symbol& operator*() { return *FSymbol; }
    zint_symbol* operator->() { return FSymbol.get(); }

    // Encodes UTF-8 data and lays it out; false with Error() on failure
    // (warnings count as success).
    bool Encode(const QByteArray& data);
    QString Error() const { return FError; }

private:
    struct Deleter {
        void operator()(zint_symbol* symbol) const;
    };
    std::unique_ptr<zint_symbol, Deleter> FSymbol;
    QString FError;
};

} // namespace jx::engine
