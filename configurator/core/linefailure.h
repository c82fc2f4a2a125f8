#pragma once

#include "failure.h"
#include "portname.h"
#include "replycheck.h"

namespace vardeck {

// The line to `port` went away while it was open: an adapter pulled out, a connection dropped.
[[nodiscard]] Failure lineLostOn(const PortChoice &port);

// Why a frame sent on `port` was not acknowledged: the device server's notice when it sent one,
// else how the exchange ended. `logoFrame` is the logo frame, counted from 1, or 0 for a command
// of its own.
[[nodiscard]] Failure frameFailure(const FrameResult &result, const PortChoice &port,
                                   int logoFrame = 0);

} // namespace vardeck
