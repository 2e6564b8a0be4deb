// Whole-file reading, appending and replacing, with messages that name the
// file and say what went wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "shared/text_file.h"

namespace kvel {

namespace {

constexpr char kEndOfFile = 0x1A;

enum class Action { Read, Write };

struct ErrnoWords {
    int error;
    const char* words;
};

constexpr ErrnoWords kErrnoWords[] = {
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk quota is used up"},
    {EFBIG, "the file has grown too large"},
    {EACCES, "permission denied"},
    {EPERM, "permission denied"},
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
    for (const auto& row : kErrnoWords)
        if (row.error == error) return row.words;
    return std::string("the system reported \"") + std::strerror(error) + "\"";
}

FileError file_error(const std::filesystem::path& path, Action action, int error) {
    const char* verb = action == Action::Read ? "read" : "write";
    return FileError{std::string("Could not ") + verb + " \"" + path.filename().string() +
                     "\": " + describe_errno(error, action) + "."};
}

// Writes all bytes at `offset`; false with errno set on failure.
bool write_all_at(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// Opens for reading and writing; creates the file (reporting so) when there
// is none.
int open_or_create(const std::filesystem::path& path, bool& created) {
    created = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    return fd;
}

// A fresh name in the same folder, so that the rename stays on one disk.
std::filesystem::path temporary_name(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = "." + path.filename().string() + "." + std::to_string(::getpid()) +
                                 "." + std::to_string(counter++) + ".tmp";
    return path.has_parent_path() ? path.parent_path() / name : name;
}

void sync_folder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself has succeeded
    ::close(fd);
}

}  // namespace

std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return file_error(path, Action::Read, errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return file_error(path, Action::Read, error);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<FileError> append_text_file(const std::filesystem::path& path, std::string_view bytes) {
    bool created = false;
    const int fd = open_or_create(path, created);
    if (fd < 0) return file_error(path, Action::Write, errno);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return file_error(path, Action::Write, error);
    }
    const off_t old_size = info.st_size;
    char last = 0;
    const bool over_end_mark =
        old_size > 0 && ::pread(fd, &last, 1, old_size - 1) == 1 && last == kEndOfFile;
    const off_t start = over_end_mark ? old_size - 1 : old_size;

    std::string block(bytes);
    block.push_back(kEndOfFile);
    int error = 0;
    if (!write_all_at(fd, block, start) || ::fsync(fd) != 0) error = errno;

    if (error != 0) {
        // Put the file back as it was: cut what was written and restore the
        // end mark that the first byte replaced.
        if (::ftruncate(fd, old_size) == 0 && over_end_mark) write_all_at(fd, {&kEndOfFile, 1}, start);
        ::close(fd);
        if (created) ::unlink(path.c_str());
        return file_error(path, Action::Write, error);
    }
    if (::close(fd) != 0) return file_error(path, Action::Write, errno);
    return std::nullopt;
}

std::optional<FileError> replace_text_file(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temp = temporary_name(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return file_error(path, Action::Write, errno);

    // Keep the old file's permissions on the new one.
    struct stat old_info {};
    if (::stat(path.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode))
        ::fchmod(fd, old_info.st_mode & 07777);

    std::string block(bytes);
    block.push_back(kEndOfFile);
    int error = 0;
    if (!write_all_at(fd, block, 0) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return file_error(path, Action::Write, error);
    }
    sync_folder(path);
    return std::nullopt;
}

}  // namespace kvel
