#include "quickack.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vardeck {

void acknowledgeAtOnce(qintptr socketDescriptor)
{
    const int on = 1;
    // Only a hint: a connection that refuses it works as before, a little slower.
    ::setsockopt(int(socketDescriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

} // namespace vardeck
