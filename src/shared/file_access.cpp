/*
 * Puts failed file calls into operator words and wraps the calls that need care. creation_error
 * refines a failed create's errno into one of the program's own causes, and file_error words it
 * through describe_errno. write_all_at and open_regular_file report through errno or an
 * out-parameter, which callers pass on to file_error.
 */
#include "shared/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace kvel::file_access {

namespace {

struct ErrnoWords {
    int error;
    const char* words;
};

constexpr ErrnoWords kErrnoWords[] = {
    {kNotAFile, "it is a pipe or a device, not a file"},
    {kReadOnlyFile, "the file is read-only"},
    {kNoNewFileHere, "no file can be created in that folder"},
    {kFolderNotWritable, "you have no permission to create files in that folder"},
    {kBrokenLink, "it is a link to a file that does not exist"},
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk quota is used up"},
    {EFBIG, "the file would grow beyond the size allowed"},
    {EROFS, "the disk is read-only"},
    {ENOTDIR, "a part of the path is not a folder"},
    {EISDIR, "it is a folder, not a file"},
    {EIO, "the disk reported an error"},
    {EMFILE, "too many files are open"},
    {ENFILE, "too many files are open"},
    {ENAMETOOLONG, "the name is too long"},
    {EBUSY, "the file is in use"},
    {ETXTBSY, "the file is in use"},
    {ELOOP, "the path has too many links"},
};

std::string describe_errno(int error, Action action) {
    // A missing name means a missing file when reading, a missing folder
    // when creating.
    if (error == ENOENT)
        return action == Action::Read ? "the file does not exist" : "the folder does not exist";
    if (error == EACCES || error == EPERM)
        return action == Action::Read ? "you have no permission to read it" : "you have no permission to write to it";
    for (const auto& row : kErrnoWords)
        if (row.error == error) return row.words;
    return std::string("the system reported \"") + std::strerror(error) + "\"";
}

// kNotAFile, EISDIR or 0 for a file of this mode.
int kind_error(mode_t mode) {
    if (S_ISREG(mode)) return 0;
    return S_ISDIR(mode) ? EISDIR : kNotAFile;
}

}  // namespace

// Only the file's name is shown, not its folder: reading /data/laps.txt with ENOENT gives Could
// not read "laps.txt": the file does not exist.
FileError file_error(const std::filesystem::path& path, Action action, int error) {
    const char* verb = action == Action::Read ? "read" : "write";
    return FileError{std::string("Could not ") + verb + " \"" + path.filename().string() +
                     "\": " + describe_errno(error, action) + "."};
}

int creation_error(const std::filesystem::path& path, int error) {
    struct stat info {};
    // ENOENT on create means a missing folder only when the folder is absent; a folder that exists
    // just takes no new file. A bare name is checked against ".".
    if (error == ENOENT) {
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? kNoNewFileHere : ENOENT;
    }
    if (error == EACCES || error == EPERM) return kFolderNotWritable;
    // O_EXCL refuses a name that is a link to nothing with EEXIST; lstat looks at the link itself
    // rather than at its target.
    if (error == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return kBrokenLink;
    return error;
}

bool write_all_at(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of zero bytes would repeat forever without progress, so it is reported as a full
        // disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

int open_regular_file(const std::filesystem::path& path, int flags, int& error) {
    struct stat info {};
    // A failed stat is not final: open then decides, and its errno is what gets reported.
    if (::stat(path.c_str(), &info) == 0 && (error = kind_error(info.st_mode)) != 0) return -1;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // The name may have been given to another file since the check.
    if (::fstat(fd, &info) != 0 || (error = kind_error(info.st_mode)) != 0) {
        // When fstat itself failed, error is still 0, so fstat's errno is taken instead.
        if (error == 0) error = errno;
        ::close(fd);
        return -1;
    }
    error = 0;
    return fd;
}

}  // namespace kvel::file_access
