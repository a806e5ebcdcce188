// A read-only pass-through file system that waits a fixed time in every
// request that reaches it over the network on a real share: looking up or
// reading the attributes of an entry, reading a folder, opening and closing a
// file. It stands in for a file server when measuring the listing.
//
//   quillrow-latency-fs SOURCE MOUNTPOINT MICROSECONDS [FUSE options]
//
// The kernel keeps no entry or attribute cache, so every request of the
// program under test travels to this process, as it would to a server.
//
// For the tests of failing and hanging servers, names in the source tree
// choose faults: a folder whose name ends in "@eio" cannot be read (EIO from
// reading its entries), one ending in "@eio-open" cannot be opened, a file
// ending in "@eio" cannot be opened, and reading the entries of a folder
// ending in "@hang" takes 30 s. A request the kernel interrupts (its caller
// got a fatal signal) ends at once with EINTR, as a network file system's
// does; without that, the kernel could not end the caller before the server
// answers.

#define FUSE_USE_VERSION 312

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int gSourceFd = -1;
timespec gDelay{};

// Sleeps until the time is up or the request is interrupted (libfuse then
// interrupts the sleep with a signal); false when interrupted.
bool Sleep(timespec delay)
{
    while (delay.tv_sec != 0 || delay.tv_nsec != 0) {
        if (fuse_interrupted())
            return false;
        if (::nanosleep(&delay, &delay) == 0)
            break;
    }
    return !fuse_interrupted();
}

bool Wait()
{
    return Sleep(gDelay);
}

// FUSE paths begin with '/'; below the source folder they are relative.
const char* Relative(const char* path)
{
    return path[1] == '\0' ? "." : path + 1;
}

bool EndsWith(const char* path, const char* fault)
{
    const std::size_t length = std::strlen(path);
    const std::size_t faultLength = std::strlen(fault);
    return length >= faultLength && std::strcmp(path + length - faultLength, fault) == 0;
}

constexpr timespec kHang{30, 0};

void* Init(fuse_conn_info* connection, fuse_config* config)
{
    // Lookups in one folder may run side by side, as on a network client.
    if (connection->capable & FUSE_CAP_PARALLEL_DIROPS)
        connection->want |= FUSE_CAP_PARALLEL_DIROPS;
    config->use_ino = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // An interrupted request's thread gets SIGUSR1, which ends its sleep
    // (the handler is set in main).
    config->intr = 1;
    config->intr_signal = SIGUSR1;
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* file)
{
    if (!Wait())
        return -EINTR;
    const int result = file != nullptr
                           ? ::fstat(static_cast<int>(file->fh), st)
                           : ::fstatat(gSourceFd, Relative(path), st, AT_SYMLINK_NOFOLLOW);
    return result == 0 ? 0 : -errno;
}

int ReadLink(const char* path, char* buffer, size_t size)
{
    const ssize_t length = ::readlinkat(gSourceFd, Relative(path), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

int OpenDir(const char* path, fuse_file_info* file)
{
    if (EndsWith(path, "@eio-open"))
        return -EIO;
    const int fd = ::openat(gSourceFd, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    file->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

// The whole folder in one request: every entry is handed over with offset 0.
int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* file,
            fuse_readdir_flags)
{
    if (!Wait() || (EndsWith(path, "@hang") && !Sleep(kHang)))
        return -EINTR;
    if (EndsWith(path, "@eio"))
        return -EIO;
    DIR* dir = reinterpret_cast<DIR*>(file->fh);
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    return 0;
}

int ReleaseDir(const char*, fuse_file_info* file)
{
    ::closedir(reinterpret_cast<DIR*>(file->fh));
    return 0;
}

int Open(const char* path, fuse_file_info* file)
{
    if (!Wait())
        return -EINTR;
    if ((file->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    if (EndsWith(path, "@eio"))
        return -EIO;
    const int fd = ::openat(gSourceFd, Relative(path), file->flags & ~O_CREAT);
    if (fd < 0)
        return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Release(const char*, fuse_file_info* file)
{
    Wait(); // the file is closed all the same
    ::close(static_cast<int>(file->fh));
    return 0;
}

fuse_operations Operations()
{
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.readlink = ReadLink;
    ops.opendir = OpenDir;
    ops.readdir = ReadDir;
    ops.releasedir = ReleaseDir;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    return ops;
}

// Mounts the file system and serves it, many requests at once (a server
// answers requests in parallel), until it is unmounted or signalled.
int Serve(char* program, const char* mountPoint, int extraCount, char** extra)
{
    std::vector<char*> argv{program, const_cast<char*>("-o"), const_cast<char*>("ro")};
    argv.insert(argv.end(), extra, extra + extraCount);
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
    const fuse_operations ops = Operations();
    fuse* fs = fuse_new(&args, &ops, sizeof ops, nullptr);
    if (fs == nullptr)
        return 1;
    int status = 1;
    if (fuse_mount(fs, mountPoint) == 0) {
        if (fuse_set_signal_handlers(fuse_get_session(fs)) == 0) {
            fuse_loop_config* loop = fuse_loop_cfg_create();
            fuse_loop_cfg_set_max_threads(loop, 256);
            fuse_loop_cfg_set_idle_threads(loop, 64);
            status = fuse_loop_mt(fs, loop) == 0 ? 0 : 1;
            fuse_loop_cfg_destroy(loop);
            fuse_remove_signal_handlers(fuse_get_session(fs));
        }
        fuse_unmount(fs);
    }
    fuse_destroy(fs);
    fuse_opt_free_args(&args);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE MOUNTPOINT MICROSECONDS [FUSE options]\n", argv[0]);
        return 2;
    }
    long micros = 0;
    const char* text = argv[3];
    const auto parsed = std::from_chars(text, text + std::strlen(text), micros);
    if (parsed.ec != std::errc() || *parsed.ptr != '\0' || micros < 0) {
        std::fprintf(stderr, "%s: %s: not a number of microseconds\n", argv[0], text);
        return 2;
    }
    gDelay.tv_sec = micros / 1000000;
    gDelay.tv_nsec = (micros % 1000000) * 1000;
    gSourceFd = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (gSourceFd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], std::strerror(errno));
        return 1;
    }
    // Sleeps as short as a tenth of a millisecond must not be stretched by
    // the default timer slack (inherited by the threads that serve requests).
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    ::sigaction(SIGUSR1, &interrupt, nullptr);

    return Serve(argv[0], argv[2], argc - 4, argv + 4);
}
