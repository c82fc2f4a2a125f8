#pragma once

#include "portname.h"

#include <QString>

namespace vardeck {

// One text for one device, however the port names it: a local port by its real path (a link,
// "./", "//" and the bare name all lead to one), a device server by its address and TCP port
// (the host lower-cased and looked up, so that a name and its address are one; tcp:// and
// rfc2217:// to one server port are one device too). A host that cannot be looked up stands as
// written, lower-cased. Safe to call from several threads; a host is looked up once a process.
[[nodiscard]] QString deviceKey(const PortChoice &port);

} // namespace vardeck
