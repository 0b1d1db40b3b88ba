// The WebSocket frame reader: any bytes from a client, in two pieces split
// where the first byte says, read until it needs more or gives up.
#include "tests/fuzz/FuzzTarget.h"

#include "platform/websocket/Rfc6455.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using jx::websocket::rfc6455::FrameReader;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.isEmpty() ? 0 : qsizetype(std::uint8_t(bytes[0])) % (bytes.size() + 1);
    FrameReader reader(64 * 1024);
    FrameReader::Frame frame;
    for (const QByteArray& piece : {bytes.left(split), bytes.mid(split)}) {
        reader.append(piece);
        for (int taken = 0;; ++taken) {
            const FrameReader::Result result = reader.next(frame);
            if (result == FrameReader::Result::NeedMore) break;
            if (result == FrameReader::Result::Error) {
                // A broken reader stays broken.
                if (reader.next(frame) != FrameReader::Result::Error) std::abort();
                return 0;
            }
            // Every frame takes bytes: more frames than bytes means no progress.
            if (taken > bytes.size()) std::abort();
        }
    }
    return 0;
}
