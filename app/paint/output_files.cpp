#include "app/paint/output_files.h"

#include <cerrno>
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
        return WriteProblem::TooManyLinks;
    case ENXIO:
    case EPIPE:
        return WriteProblem::NoReader;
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
    std::string temporary; ///< while it exists and is not yet renamed
    std::string bytes;     ///< kept for commit (streams and files in place)
    // Which file it is: the file's own, or for a new one its folder's and its name.
    dev_t dev = 0;
    ino_t ino = 0;
    std::string new_name;

    ~Target() {
        if (fd >= 0 && owns_fd)
            ::close(fd);
        if (!temporary.empty())
            ::unlink(temporary.c_str());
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
    case WriteProblem::TooManyLinks:
        return "too many symbolic links";
    case WriteProblem::NoReader:
        return "no process reads the pipe";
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
    auto target = std::make_unique<Target>();
    target->path = "-";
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
    for (const auto& t : targets_) {
        if (t->kind != TargetKind::Replace)
            continue;
        if (::rename(t->temporary.c_str(), t->path.c_str()) != 0)
            return system_failure(t->path, errno);
        t->temporary.clear();
    }
    return std::nullopt;
}

void open_missing_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() gives the lowest free number, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

} // namespace tamsel
