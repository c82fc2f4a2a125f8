#include "listing/prefault.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorvel {

void prefault(char *from, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    static const quintptr pageSize = quintptr(sysconf(_SC_PAGESIZE));
    // Only whole pages: the partial ones at either end may hold what others use.
    const quintptr begin = (quintptr(from) + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (quintptr(from) + quintptr(bytes)) & ~(pageSize - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(from);
    Q_UNUSED(bytes);
#endif
}

} // namespace quorvel
