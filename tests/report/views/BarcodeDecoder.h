#pragma once
// Reads bar codes back from rendered pages with the reading programs of the
// system: zbarimg (linear codes and QR codes) and dmtxread (Data Matrix).
#include <QImage>
#include <QString>
#include <QStringList>

namespace jx::test {

enum class Reader { Zbar, Dmtx };

// Whether the program is installed.
bool HasReader(Reader reader);

// Every text the reader finds in the picture, in the reader's order.
QStringList DecodeBarcodes(const QImage& picture, Reader reader = Reader::Zbar);

} // namespace jx::test
