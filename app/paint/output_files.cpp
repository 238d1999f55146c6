#include "app/paint/output_files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamsel {

namespace {

WriteProblem problem_of(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return WriteProblem::NoPermission;
    case EROFS:
        return WriteProblem::ReadOnlyFileSystem;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteProblem::DiskFull;
    case ENAMETOOLONG:
        return WriteProblem::NameTooLong;
    case ENOENT:
        return WriteProblem::NoSuchFolder;
    case ENOTDIR:
        return WriteProblem::NotAFolder;
    case EISDIR:
        return WriteProblem::IsAFolder;
    case ELOOP:
        return WriteProblem::LinkLoop;
    case ENXIO:
        return WriteProblem::NoReader;
    case EPIPE:
        return WriteProblem::BrokenPipe;
    default:
        return WriteProblem::Other;
    }
}

WriteFailure system_failure(const std::string& path, int error) {
    return {path, problem_of(error), error};
}

/// The folder that holds the last part of `path`, as a path.
std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string last_part(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Writes every byte at the descriptor's position; the errno of a failure, else 0.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

/// The permission bits a new file gets: 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

/// The kernel's rule for following a link under fs.protected_symlinks: in a folder that
/// anyone may write into and that has the sticky bit, a link is followed only when it belongs
/// to the user or to the folder's owner.
bool may_follow(const struct stat& link, const std::string& path) {
    struct stat folder {};
    if (::stat(folder_of(path).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

/// Whether standard output was closed when the program started.
std::atomic<bool> standard_output_closed{false};

/// The number of this process's descriptor that `path` names through /proc/<pid>/fd (as
/// /dev/fd/N, /dev/stdout and /proc/self/fd/N do), or -1.
int own_descriptor(const std::string& path) {
    const std::string own = "/proc/" + std::to_string(::getpid());
    std::string p = path;
    for (int hop = 0; hop < 8; ++hop) {
        char folder[PATH_MAX];
        if (::realpath(folder_of(p).c_str(), folder) != nullptr) {
            const std::string f(folder);
            const bool fd_folder =
                f == own + "/fd" || (f.starts_with(own + "/task/") && f.ends_with("/fd"));
            const std::string name = last_part(p);
            if (fd_folder && !name.empty() && name.size() < 10 &&
                name.find_first_not_of("0123456789") == std::string::npos) {
                const int fd = std::atoi(name.c_str());
                return ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
            }
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return -1;
        const std::string to(target, static_cast<std::size_t>(n));
        p = to.front() == '/' ? to : folder_of(p) + "/" + to;
    }
    return -1;
}

/// The temporaries that exist, for the signal handler: each its folder (a descriptor) and its
/// name there. Only this thread adds and removes them; a handler on any thread reads them.
struct TemporarySlot {
    std::atomic<int> folder{-1};
    std::array<char, 32> name{};
};
std::array<TemporarySlot, 16> temporaries;

/// Notes a temporary for the signal handler; the slot's number, or -1 when none is free (the
/// temporary is then removed as always, but not on a signal).
int note_temporary(const std::string& path) {
    const std::string name = last_part(path);
    if (name.size() >= TemporarySlot{}.name.size())
        return -1;
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        TemporarySlot& slot = temporaries[i];
        if (slot.folder.load() != -1)
            continue;
        const int folder = ::open(folder_of(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return -1;
        std::memcpy(slot.name.data(), name.c_str(), name.size() + 1);
        slot.folder.store(folder, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot < 0)
        return;
    const int folder = temporaries[static_cast<std::size_t>(slot)].folder.exchange(-1);
    if (folder >= 0)
        ::close(folder);
}

extern "C" void remove_temporaries_and_end(int signal_number) {
    for (TemporarySlot& slot : temporaries) {
        const int folder = slot.folder.load(std::memory_order_acquire);
        if (folder >= 0)
            ::unlinkat(folder, slot.name.data(), 0);
    }
    // Ended by the same signal, as without this handler.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

} // namespace

enum class TargetKind {
    Replace, ///< a regular file or a new one: a temporary renamed over it
    Stream,  ///< a device, pipe or socket, or standard output
    InPlace, ///< a regular file reached through a symbolic link
};

struct OutputFiles::Target {
    std::string path;
    TargetKind kind = TargetKind::Replace;
    int fd = -1;
    bool owns_fd = true;
    std::string temporary;   ///< while it exists and is not yet renamed
    int temporary_slot = -1; ///< its place among the temporaries a signal removes
    std::string bytes;       ///< kept for commit (streams and files in place)
    // Which file it is: the file's own, or for a new one its folder's and its name.
    dev_t dev = 0;
    ino_t ino = 0;
    std::string new_name;

    ~Target() {
        if (fd >= 0 && owns_fd)
            ::close(fd);
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        forget_temporary(temporary_slot);
    }
};

std::string english_reason(const WriteFailure& failure) {
    switch (failure.problem) {
    case WriteProblem::NoName:
        return "no file name";
    case WriteProblem::NoPermission:
        return "permission denied";
    case WriteProblem::ReadOnlyFileSystem:
        return "the file system is read-only";
    case WriteProblem::DiskFull:
        return "no space left on the device";
    case WriteProblem::NameTooLong:
        return "the name is too long";
    case WriteProblem::NoSuchFolder:
        return "a folder on its path does not exist";
    case WriteProblem::NotAFolder:
        return "a part of its path is a file, not a folder";
    case WriteProblem::IsAFolder:
        return "it is a folder";
    case WriteProblem::LinkToNothing:
        return "it is a symbolic link to nothing";
    case WriteProblem::UntrustedLink:
        return "it is another user's symbolic link in a shared folder";
    case WriteProblem::LinkLoop:
        return "its symbolic links lead round in a loop";
    case WriteProblem::NoReader:
        return "no process reads the pipe";
    case WriteProblem::BrokenPipe:
        return "broken pipe: its reader has gone";
    case WriteProblem::Closed:
        return "it was closed";
    case WriteProblem::OthersFile:
        return "it is another user's file in a shared folder, which only they may replace";
    case WriteProblem::SameFile:
        return "another output names the same file";
    case WriteProblem::NotWritable:
        return "it cannot be opened for writing";
    case WriteProblem::NoNewFiles:
        return "its folder takes no new files";
    case WriteProblem::Other:
        break;
    }
    return failure.error != 0 ? std::strerror(failure.error) : "unknown error";
}

OutputFiles::OutputFiles(PipeWait wait) : wait_(wait) {}
OutputFiles::~OutputFiles() = default;

OutputFiles::Added OutputFiles::add(const std::string& path) {
    const std::size_t index = targets_.size();
    auto fail = [&](WriteProblem problem, int error = 0) {
        return Added{index, WriteFailure{path, problem, error}};
    };
    if (path.empty())
        return fail(WriteProblem::NoName);
    if (path.back() == '/') {
        struct stat st {};
        const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return folder ? fail(WriteProblem::IsAFolder) : fail(problem_of(errno), errno);
    }

    auto target = std::make_unique<Target>();
    target->path = path;
    if (const int own = own_descriptor(path); own >= 0) {
        // Written where the descriptor stands, as standard output is; never truncated.
        target->fd = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
        if (target->fd < 0)
            return fail(problem_of(errno), errno);
        if (own == STDOUT_FILENO && standard_output_closed.load())
            return fail(WriteProblem::Closed);
        target->kind = TargetKind::Stream;
        targets_.push_back(std::move(target));
        return {index, std::nullopt};
    }
    struct stat seen {};
    const bool exists = ::lstat(path.c_str(), &seen) == 0;
    if (!exists && errno != ENOENT)
        return fail(problem_of(errno), errno);

    if (exists && S_ISDIR(seen.st_mode))
        return fail(WriteProblem::IsAFolder);

    if (exists && !S_ISREG(seen.st_mode)) {
        // A link, a device, a pipe or a socket: opened, never replaced. O_NONBLOCK finds a
        // pipe without a reader instead of waiting for one.
        const bool link = S_ISLNK(seen.st_mode);
        if (link && !may_follow(seen, path))
            return fail(WriteProblem::UntrustedLink);
        struct stat through {};
        const bool pipe = ::stat(path.c_str(), &through) == 0 && S_ISFIFO(through.st_mode);
        const bool wait = pipe && wait_ == PipeWait::ForReader;
        const int flags =
            O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait ? 0 : O_NONBLOCK) | (link ? 0 : O_NOFOLLOW);
        const int fd = ::open(path.c_str(), flags);
        if (fd < 0) {
            const int error = errno;
            if (link && error == ENOENT)
                return fail(WriteProblem::LinkToNothing);
            if (error == ENXIO && !pipe)
                return fail(WriteProblem::NotWritable, error);
            return fail(problem_of(error), error);
        }
        target->fd = fd;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0)
            return fail(problem_of(errno), errno);
        if (S_ISDIR(opened.st_mode))
            return fail(WriteProblem::IsAFolder);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        target->kind = S_ISREG(opened.st_mode) ? TargetKind::InPlace : TargetKind::Stream;
        target->dev = opened.st_dev;
        target->ino = opened.st_ino;
    } else {
        // A regular file or a new one: a temporary beside it, with the file's permissions
        // (and, for the superuser, its owner), or those of a new file.
        if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(problem_of(errno), errno);
        // In a sticky folder only the file's owner, the folder's owner and the superuser may
        // replace it: found now, before anything is drawn or any other file replaced.
        if (exists) {
            struct stat folder {};
            const uid_t user = ::geteuid();
            if (::stat(folder_of(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
                user != 0 && user != seen.st_uid && user != folder.st_uid)
                return fail(WriteProblem::OthersFile);
        }
        std::string name = folder_of(path) + "/.tamsel-XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            struct stat folder {};
            if (error == ENOENT && ::stat(folder_of(path).c_str(), &folder) == 0 &&
                S_ISDIR(folder.st_mode))
                return fail(WriteProblem::NoNewFiles, error);
            return fail(problem_of(error), error);
        }
        target->fd = fd;
        target->temporary = name;
        target->temporary_slot = note_temporary(name);
        if (exists) {
            ::fchmod(fd, seen.st_mode & 07777);
            if (::geteuid() == 0 && ::fchown(fd, seen.st_uid, seen.st_gid) != 0) {
                // The temporary keeps the superuser as its owner.
            }
            target->dev = seen.st_dev;
            target->ino = seen.st_ino;
        } else {
            ::fchmod(fd, new_file_mode());
            struct stat folder {};
            if (::stat(folder_of(path).c_str(), &folder) != 0)
                return fail(problem_of(errno), errno);
            target->dev = folder.st_dev;
            target->ino = folder.st_ino;
            target->new_name = last_part(path);
        }
    }

    // Two outputs replacing one file would leave only the last of them.
    if (target->kind != TargetKind::Stream) {
        for (const auto& other : targets_) {
            if (other->kind != TargetKind::Stream && other->dev == target->dev &&
                other->ino == target->ino && other->new_name == target->new_name)
                return fail(WriteProblem::SameFile);
        }
    }
    targets_.push_back(std::move(target));
    return {index, std::nullopt};
}

OutputFiles::Added OutputFiles::add_standard_output() {
    if (standard_output_closed.load())
        return {targets_.size(), WriteFailure{"-", WriteProblem::Closed, 0}};
    auto target = std::make_unique<Target>();
    target->path.assign(1, '-'); // GCC 12 at -O3 warns falsely (-Wrestrict) on = "-"
    target->kind = TargetKind::Stream;
    target->fd = STDOUT_FILENO;
    target->owns_fd = false;
    targets_.push_back(std::move(target));
    return {targets_.size() - 1, std::nullopt};
}

std::optional<WriteFailure> OutputFiles::set_bytes(std::size_t index, std::string_view bytes) {
    Target& t = *targets_.at(index);
    switch (t.kind) {
    case TargetKind::Stream:
        t.bytes.assign(bytes);
        return std::nullopt;
    case TargetKind::InPlace: {
        // Reserving the space (the file keeping its size) finds a full disk before the
        // file's content is touched.
        const off_t size = static_cast<off_t>(bytes.size());
        if (size > 0 && ::fallocate(t.fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS)
            return system_failure(t.path, errno);
        t.bytes.assign(bytes);
        return std::nullopt;
    }
    case TargetKind::Replace:
        break;
    }
    int error = write_all(t.fd, bytes);
    if (error == 0 && ::fsync(t.fd) != 0)
        error = errno;
    const int fd = t.fd;
    t.fd = -1;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return system_failure(t.path, error);
    return std::nullopt;
}

std::optional<WriteFailure> OutputFiles::commit() {
    for (const auto& t : targets_) {
        if (t->kind != TargetKind::Stream)
            continue;
        if (const int error = write_all(t->fd, t->bytes))
            return system_failure(t->path, error);
    }
    for (const auto& t : targets_) {
        if (t->kind != TargetKind::InPlace)
            continue;
        const off_t size = static_cast<off_t>(t->bytes.size());
        if (::lseek(t->fd, 0, SEEK_SET) != 0)
            return system_failure(t->path, errno);
        int error = write_all(t->fd, t->bytes);
        if (error == 0 && (::ftruncate(t->fd, size) != 0 || ::fsync(t->fd) != 0))
            error = errno;
        if (error != 0)
            return system_failure(t->path, error);
    }
    // Each file is exchanged with its temporary, which then holds the old file until every
    // file is in place: a rename refused after all (a file system's own rule) puts each one
    // back. A new file (or a file system that cannot exchange) is renamed into place; taking
    // it back removes it.
    struct Replaced {
        Target* target;
        bool exchanged;
    };
    std::vector<Replaced> replaced;
    for (const auto& t : targets_) {
        if (t->kind != TargetKind::Replace)
            continue;
        bool exchanged = ::renameat2(AT_FDCWD, t->temporary.c_str(), AT_FDCWD, t->path.c_str(),
                                     RENAME_EXCHANGE) == 0;
        const int error = errno;
        if (!exchanged && (error == ENOENT || error == EINVAL || error == ENOSYS)) {
            if (::rename(t->temporary.c_str(), t->path.c_str()) == 0) {
                replaced.push_back({t.get(), false});
                t->temporary.clear();
                continue;
            }
        }
        if (!exchanged) {
            const int refused = errno;
            for (auto r = replaced.rbegin(); r != replaced.rend(); ++r) {
                if (r->exchanged)
                    ::renameat2(AT_FDCWD, r->target->temporary.c_str(), AT_FDCWD,
                                r->target->path.c_str(), RENAME_EXCHANGE);
                else
                    ::unlink(r->target->path.c_str());
            }
            return system_failure(t->path, refused);
        }
        replaced.push_back({t.get(), true});
    }
    // Every file is in place: the old ones go.
    for (const Replaced& r : replaced) {
        if (r.exchanged)
            ::unlink(r.target->temporary.c_str());
        r.target->temporary.clear();
    }
    return std::nullopt;
}

void open_missing_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            standard_output_closed.store(true);
        // open() gives the lowest free number, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

void remove_temporaries_on_signals() {
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_end;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction before {};
        // A signal ignored when the program started (nohup, a shell's background job) stays
        // ignored.
        if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal_number, &action, nullptr);
    }
}

} // namespace tamsel
