// Writing the program's outputs: every file whole or not at all, and all of them or none.
// Plain C++ over POSIX calls; paths are bytes, used as given (a name that is not valid UTF-8
// is written under that very name).
//
// What a path names decides how it is written:
//   - a regular file, or nothing yet: the bytes go into a temporary file beside it, which is
//     renamed over the name once every output is ready. The file keeps its permissions.
//   - a device, a named pipe or a socket (/dev/null, a FIFO, /dev/fd/N): opened and written
//     as a stream; it is never replaced. A write error there is a failure.
//   - a symbolic link: never renamed over. It is opened, so the write goes through it, and
//     what it leads to is written as above: a device or pipe as a stream, a regular file in
//     place (its space reserved before its first byte is touched). A link in a folder that
//     anyone may write into and that has the sticky bit (/tmp) is followed only when it
//     belongs to the user or to the folder's owner, as the kernel's fs.protected_symlinks
//     rules; this check holds where that setting is off.
//   - one of the process's own descriptors named as a file (/dev/fd/N, /dev/stdout,
//     /proc/self/fd/N): written as a stream at the descriptor's own position, as standard
//     output is; a file open for appending is appended to.
//   - standard output: written as a stream; when it was closed at start, a failure.
//
// Order: open every target and make every temporary (a failure leaves nothing behind), then
// give each its bytes (the temporaries are written and synced), then write the streams, then
// put the files in place. Up to the last step, a failure leaves every existing file as it
// was and no temporary behind. An existing file that the process may not replace (another
// user's file in a sticky folder) is refused when it is added; a rename that is refused all
// the same puts back every file already replaced. The temporaries are also removed when the
// process is ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT (remove_temporaries_on_signals).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

/// Why an output could not be written; each program words it in its own language.
enum class WriteProblem {
    NoName,             ///< the path is empty
    NoPermission,       ///< EACCES, EPERM
    ReadOnlyFileSystem, ///< EROFS
    DiskFull,           ///< ENOSPC, EDQUOT, EFBIG
    NameTooLong,        ///< ENAMETOOLONG
    NoSuchFolder,       ///< ENOENT: a folder on the way does not exist
    NotAFolder,         ///< ENOTDIR: a file stands where the path needs a folder
    IsAFolder,          ///< the path names a folder
    LinkToNothing,      ///< a symbolic link whose target does not exist
    UntrustedLink,      ///< a link in a shared sticky folder that belongs to someone else
    LinkLoop,           ///< ELOOP: symbolic links that lead round in a loop (or 40 in a row)
    NoReader,           ///< a named pipe that no process reads (ENXIO)
    BrokenPipe,         ///< EPIPE: the reader of a pipe has gone
    Closed,             ///< standard output was closed when the program started
    OthersFile,         ///< another user's file in a sticky folder: it cannot be replaced
    SameFile,           ///< two outputs name the same file
    NotWritable,        ///< a socket or another file that cannot be opened for writing
    NoNewFiles,         ///< the folder exists but takes no new file (/proc)
    Other,              ///< any other system error; `error` holds its number
};

struct WriteFailure {
    std::string path; ///< as given; "-" for standard output
    WriteProblem problem = WriteProblem::Other;
    int error = 0; ///< errno, when a system call failed
};

/// The reason in English, without the path: "no permission", "the disk is full" …
std::string english_reason(const WriteFailure& failure);

/// The outputs of one run. Add every target, give each its bytes, then commit; destroying the
/// set before commit removes every temporary it made and changes nothing else.
class OutputFiles {
  public:
    /// What opening a named pipe that no process reads does: wait for a reader (as a shell's
    /// redirection does), or fail at once with NoReader (a window must not hang).
    enum class PipeWait { ForReader, No };
    explicit OutputFiles(PipeWait wait);
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    /// Opens the target at `path` ("-" is not special here) and, for a regular file or a new
    /// one, makes its temporary. Returns the output's number, or why it cannot be written.
    /// A path naming the same file as an earlier output is refused.
    struct Added {
        std::size_t index = 0;
        std::optional<WriteFailure> failure;
    };
    Added add(const std::string& path);

    /// Standard output (descriptor 1) as an output, shown as "-" in a failure.
    Added add_standard_output();

    /// Gives output `index` its bytes: a temporary is written and synced now, a file reached
    /// through a link gets its space reserved; a stream keeps them for commit().
    std::optional<WriteFailure> set_bytes(std::size_t index, std::string_view bytes);

    /// Writes the streams, rewrites the files reached through links and renames every
    /// temporary over its name. Nothing is left to undo afterwards.
    std::optional<WriteFailure> commit();

    struct Target;

  private:
    PipeWait wait_;
    std::vector<std::unique_ptr<Target>> targets_;
};

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file the
/// program opens later takes the number of a standard stream. Standard output found closed
/// is remembered: OutputFiles::add_standard_output then fails with Closed.
void open_missing_standard_descriptors();

/// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT remove every temporary that an OutputFiles holds
/// before the process ends by the signal as it would have.
void remove_temporaries_on_signals();

} // namespace tamsel
