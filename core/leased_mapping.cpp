#include "core/leased_mapping.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/file_window.h"

namespace {

// A slot is kBusy while its owner sets it up or tears it down, and kCopying while a lease
// break copies its bytes.
enum State : int { kFree, kBusy, kLeased, kCopying, kCopied };

struct Slot {
    std::atomic<int> state{kFree};
    // The mapping: should the file lose pages under it all the same (the lease broken after
    // its time ran out while the process was stopped, a disk that fails when a page is read
    // again), it turns into zeros and says so, instead of ending the process.
    FileWindow window;
    char* data = nullptr;
    size_t length = 0;  // of the mapping: whole pages
    int fd = -1;
};

// The files mapped at once; a file that finds no free slot is read instead.
constexpr int kSlots = 16;
Slot slots[kSlots];

// Copies the mapped bytes of a leased slot into memory of the process's own, put in the
// mapping's place, and gives the lease back: the file may change now without changing them.
void CopyInPlace(Slot& slot)
{
    int expected = kLeased;
    if (!slot.state.compare_exchange_strong(expected, kCopying)) return;
    void* copy = ::mmap(nullptr, slot.length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy != MAP_FAILED) {
        std::memcpy(copy, slot.data, slot.length);
        ::mprotect(copy, slot.length, PROT_READ);
        if (::mremap(copy, slot.length, slot.length, MREMAP_MAYMOVE | MREMAP_FIXED, slot.data) == MAP_FAILED)
            ::munmap(copy, slot.length);
    }
    ::fcntl(slot.fd, F_SETLEASE, F_UNLCK);
    slot.state.store(kCopied);
}

// What SIGIO did before: a handler of another part of the process is called after ours.
struct sigaction previous {};

// The kernel sends SIGIO when a leased file is about to be written; the writer waits until the
// lease is given back. Every leased slot is copied, since one signal may stand for several.
void OnLeaseBreak(int signal, siginfo_t* info, void* context)
{
    const int saved = errno;
    for (Slot& slot : slots) CopyInPlace(slot);
    errno = saved;
    if (previous.sa_flags & SA_SIGINFO)
        previous.sa_sigaction(signal, info, context);
    else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
        previous.sa_handler(signal);
}

bool HandlerInstalled()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = OnLeaseBreak;
        action.sa_flags = SA_RESTART | SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGIO, &action, &previous) == 0;
    }();
    return installed;
}

// Local file systems, where every change to a file goes through this kernel and so breaks the
// lease (on a network share another machine could change the file unnoticed).
bool OnLocalFileSystem(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

Slot* ClaimSlot()
{
    for (Slot& slot : slots) {
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kBusy)) return &slot;
    }
    return nullptr;
}

// Gives a slot back before it was published.
MapResult GiveBack(Slot& slot, int fd, MapResult result)
{
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    slot.state.store(kFree);
    return result;
}

}  // namespace

MapResult MapLeased(int fd, size_t minBytes, LeasedMapping& mapping)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < minBytes || st.st_size == 0 ||
        !OnLocalFileSystem(fd) || !HandlerInstalled())
        return MapResult::NotMapped;
    Slot* slot = ClaimSlot();
    if (!slot) return MapResult::NotMapped;
    // Refused for a file of another user, or one open for writing somewhere.
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) return GiveBack(*slot, fd, MapResult::NotMapped);
    // Under the lease nobody can write the file: its size now is the size mapped.
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return GiveBack(*slot, fd, MapResult::NotMapped);
    const size_t size = static_cast<size_t>(st.st_size);
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t length = (size + page - 1) / page * page;
    if (!slot->window.Map(fd, 0, size)) return GiveBack(*slot, fd, MapResult::NotMapped);
    auto* mapped = const_cast<char*>(slot->window.Bytes().data());
    // Every page is read now: a read that fails is an error here, not a crash later.
    if (::madvise(mapped, length, MADV_POPULATE_READ) != 0) {
        // Other errors (an older kernel, too little memory) leave the file to be read.
        const bool failed = errno == EFAULT || errno == EIO || errno == EHWPOISON;
        slot->window.Unmap();
        return GiveBack(*slot, fd, failed ? MapResult::ReadFailed : MapResult::NotMapped);
    }
    slot->data = mapped;
    slot->length = length;
    slot->fd = fd;
    slot->state.store(kLeased);
    // A lease break that came before the slot was published found nothing to copy.
    if (::fcntl(fd, F_GETLEASE) != F_RDLCK) CopyInPlace(*slot);
    mapping = {slot->data, size, static_cast<int>(slot - slots)};
    return MapResult::Mapped;
}

void Unmap(const LeasedMapping& mapping)
{
    if (mapping.slot < 0) return;
    Slot& slot = slots[mapping.slot];
    int state = slot.state.load();
    for (;; state = slot.state.load()) {
        // A lease break on another thread may be copying the bytes: it is let finish.
        if (state == kCopying)
            sched_yield();
        else if (slot.state.compare_exchange_weak(state, kBusy))
            break;
    }
    if (state == kLeased) ::fcntl(slot.fd, F_SETLEASE, F_UNLCK);
    slot.window.Unmap();
    ::close(slot.fd);
    slot.state.store(kFree);
}

bool LostPages(const LeasedMapping& mapping)
{
    return mapping.slot >= 0 && slots[mapping.slot].window.Cut();
}
