#pragma once
// Whether Send follows redirects. Each deliverable links its own answer:
// jx_redirect_follow (the browser interface library) or jx_redirect_stay (the
// print service). SendStream never follows them.
namespace jx {

bool sendFollowsRedirects();

} // namespace jx
