#include "quickack.h"

namespace vardeck {

void acknowledgeAtOnce(qintptr) {}

} // namespace vardeck
