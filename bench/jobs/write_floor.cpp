// The floor of a batch job that reads one file and writes another: reads INPUT once in
// blocks, writes SIZE bytes to OUTPUT in blocks of 1 MiB and syncs it, as plainly as a
// program can.   tomoka-write-floor INPUT SIZE OUTPUT
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    std::vector<char> block(1 << 20, 'x');
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0) return 1;
    ssize_t n;
    while ((n = ::read(in, block.data(), 128 << 10)) > 0) {
    }
    ::close(in);
    if (n < 0) return 1;
    const int out = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return 1;
    for (long long left = std::atoll(argv[2]); left > 0;) {
        const ssize_t w =
            ::write(out, block.data(), static_cast<size_t>(left < (1 << 20) ? left : (1 << 20)));
        if (w <= 0) return 1;
        left -= w;
    }
    return ::fsync(out) == 0 && ::close(out) == 0 ? 0 : 1;
}
