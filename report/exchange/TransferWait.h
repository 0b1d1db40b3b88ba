#pragma once
// Runs a transfer on a thread of its own while the calling thread waits for
// it. A thread with an event loop waits in a local one, as a modal window
// does, so its timers, sockets and windows go on meanwhile; any other thread
// simply blocks. The call is synchronous for its caller either way.
#include <QByteArray>

#include <functional>

namespace jx::exchange {

class ReplyPipe;

// `transfer` runs on the worker and feeds `pipe`; `deliver` receives the
// bytes on the calling thread, and a false answer abandons the transfer (the
// wait goes on until the worker has stopped). Answers false when the wait
// was cut short because the application is quitting: the transfer was
// abandoned and has stopped.
bool runWhileWaiting(ReplyPipe& pipe, const std::function<void()>& transfer,
                     const std::function<bool(const QByteArray&)>& deliver);

} // namespace jx::exchange
