// The print service's report documents treat a redirect reply as a failure.
#include "report/exchange/RedirectPolicy.h"

bool jx::sendFollowsRedirects() { return false; }
