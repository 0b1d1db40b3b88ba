#pragma once

namespace jx::service {

// Settings the embedded browser reads when it first starts; call before the
// application object is created. Values already set in the environment win.
// - A process of the superuser cannot run the browser's sandbox: it is
//   switched off for such a process only.
// - Without a display (the offscreen platform) the browser draws without GPU.
void PrepareWebEngineEnvironment();

} // namespace jx::service
