#include "core/file_window.h"

#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <mutex>

namespace {

// The mapped views, where the SIGBUS handler looks for the address that faulted. Only
// lock-free atomics are touched there.
struct Guard {
    std::atomic<bool> taken{false};
    std::atomic<char*> begin{nullptr};
    std::atomic<size_t> length{0};
    std::atomic<bool> cut{false};
};
constexpr int kGuards = 32;
Guard guards[kGuards];
struct sigaction previousAction {};

void OnBusError(int signal, siginfo_t* info, void* context)
{
    char* const at = static_cast<char*>(info->si_addr);
    for (Guard& guard : guards) {
        char* const begin = guard.begin.load(std::memory_order_acquire);
        const size_t length = guard.length.load(std::memory_order_relaxed);
        if (begin == nullptr || at < begin || at >= begin + length) continue;
        // The file lost pages under the view: zeros take the whole view's place, and the read
        // that faulted goes on over them.
        if (::mmap(begin, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        guard.cut.store(true, std::memory_order_relaxed);
        return;
    }
    // Not a view of ours: what would have happened without this handler.
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &fallback, nullptr);
        ::raise(signal);  // delivered once the handler returns
    }
}

bool InstallHandler()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        installed = ::sigaction(SIGBUS, &action, &previousAction) == 0;
    });
    return installed;
}

int TakeGuard()
{
    for (int i = 0; i < kGuards; ++i) {
        bool expected = false;
        if (guards[i].taken.compare_exchange_strong(expected, true)) return i;
    }
    return -1;
}

}  // namespace

bool FileWindow::Map(int fd, long long offset, size_t length)
{
    Unmap();
    offset_ = offset;
    if (length == 0) return true;
    if (offset % kAlignment != 0 || !InstallHandler()) return false;
    const int guard = TakeGuard();
    if (guard < 0) return false;
    void* const data = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, offset);
    if (data == MAP_FAILED) {
        guards[guard].taken.store(false);
        return false;
    }
    Guard& g = guards[guard];
    g.cut.store(false, std::memory_order_relaxed);
    g.length.store(length, std::memory_order_relaxed);
    g.begin.store(static_cast<char*>(data), std::memory_order_release);
    guard_ = guard;
    data_ = static_cast<const char*>(data);
    length_ = length;
    return true;
}

void FileWindow::Unmap()
{
    if (guard_ >= 0) {
        guards[guard_].begin.store(nullptr, std::memory_order_release);
        ::munmap(const_cast<char*>(data_), length_);
        guards[guard_].taken.store(false);
    }
    guard_ = -1;
    data_ = nullptr;
    length_ = 0;
}

bool FileWindow::Cut() const
{
    return guard_ >= 0 && guards[guard_].cut.load(std::memory_order_relaxed);
}
