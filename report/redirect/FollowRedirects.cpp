// The browser interface library's report documents follow redirects in Send.
#include "report/exchange/RedirectPolicy.h"

bool jx::sendFollowsRedirects() { return true; }
