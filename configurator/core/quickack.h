#pragma once

#include <QtGlobal>

namespace vardeck {

// Asks the system to acknowledge what arrives on a TCP connection at once, not after the
// delayed-acknowledgement timer. A device server that holds back its next small packet until
// the last one is acknowledged (Nagle's rule) would otherwise split one echo some 40 ms apart.
// Linux may drop the request after any read, so it is made again after each one; where the
// system has no such request it does nothing.
void acknowledgeAtOnce(qintptr socketDescriptor);

} // namespace vardeck
