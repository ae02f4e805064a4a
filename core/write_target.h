#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

// Where a write lands and how it is made durable. Every file the program writes goes through
// these, so that a data file shared with others (a character's configuration names the
// schedule file) can never make the program write outside its working directory.

// Whether a write must stay inside the working directory. Only a file the user picked in a
// file browser (a CSV export) may lie elsewhere.
enum class WritePlace { WorkingDirectory, Anywhere };

struct WriteTarget {
    std::string path;   // the file a write to the name lands in: absolute, symlinks followed
    std::string error;  // why the name must not be written, in words for the user
};

// Follows the symlinks of path (also a link whose target does not exist yet) and makes the
// result absolute. With WritePlace::WorkingDirectory a target outside the current directory
// (or below it) is refused with a message.
WriteTarget ResolveWriteTarget(const std::string& path, WritePlace place);

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);

// fsync, retried on EINTR. Tests can watch every sync the writers make, and make one fail:
// a watcher that returns an error number makes the sync fail with it.
int SyncFile(int fd);
using SyncWatcher = int (*)(int fd);
void WatchSyncsForTests(SyncWatcher watcher);

// One write (offset < 0) or pwrite (at offset) of up to size bytes, as the system call returns it.
// Every writer of the program goes through this, so that tests can make writes fail as they fail
// on a full or broken disk: a watcher is asked before each write with the descriptor and the
// number of bytes; it may lower the number (a short write) or return an error number, with which
// the write then fails.
ssize_t WriteToFile(int fd, const char* data, size_t size, long long offset);
using WriteWatcher = int (*)(int fd, size_t& size);
void WatchWritesForTests(WriteWatcher watcher);

// Asks the disk to begin writing what a long job wrote from started up to length, without
// waiting, once that is at least a few megabytes: the sync at the job's end then has little
// left to wait for. Moves started on.
void StartWriteBack(int fd, long long& started, long long length);

// Syncs a directory, so that a rename or a new name in it survives a power cut.
void SyncDirectory(const std::string& directory);
