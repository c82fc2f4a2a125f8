// bench_extractor_runner STDOUT-FILE PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with its standard output sent to STDOUT-FILE and prints "seconds peak-kB status"
// for it. A child's peak RSS counts the memory of the process it was forked from, so the
// benchmark measures through this small program rather than forking from its own large one.
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFirstProgramArgument = 2;
constexpr int kCannotStart = 127;

double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc <= kFirstProgramArgument) {
        std::fprintf(stderr, "usage: %s STDOUT-FILE PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(kCannotStart);
        execvp(argv[kFirstProgramArgument], argv + kFirstProgramArgument);
        _exit(kCannotStart);
    }
    if (pid < 0)
        return 1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    const double seconds = now() - start;
    std::printf("%.6f %ld %d\n", seconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
