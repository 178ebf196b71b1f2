// process_timer RUNS COMMAND [ARG...]: starts COMMAND RUNS times, one after the
// other, with standard input empty and standard output discarded, and prints
// the median wall time of one run in seconds. Timing inside the process keeps the shell's own fork
// and exec out of the figure.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: process_timer RUNS COMMAND [ARG...]\n");
        return 1;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            execv(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
            std::fprintf(stderr, "process_timer: %s did not run\n", argv[2]);
            return 1;
        }
    }
    std::nth_element(seconds.begin(), seconds.begin() + runs / 2, seconds.end());
    std::printf("%.9f\n", seconds[runs / 2]);
}
