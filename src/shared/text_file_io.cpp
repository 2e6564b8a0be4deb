// Reading files in pieces or whole, and appending to them, with messages
// that name the file and say what went wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "shared/file_access.h"
#include "shared/text_file.h"

namespace kvel {

using file_access::Action;
using file_access::file_error;
using file_access::write_all_at;

namespace {

// Opens for reading and writing; creates the file (reporting so) when there
// is none. A file its owner may not write is refused, also for a process
// that the system would let write it (root). -1 with `error` set on
// failure.
int open_or_create(const std::filesystem::path& path, bool& created, int& error) {
    created = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        error = file_access::kReadOnlyFile;
        return -1;
    }
    int fd = file_access::open_regular_file(path, O_RDWR, error);
    if (fd < 0 && error == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = fd < 0 ? file_access::creation_error(path, errno) : 0;
        created = fd >= 0;
    }
    return fd;
}

}  // namespace

std::variant<FileInPieces, FileError> FileInPieces::open(const std::filesystem::path& path) {
    int error = 0;
    const int fd = file_access::open_regular_file(path, O_RDONLY, error);
    if (fd < 0) return file_error(path, Action::Read, error);
    return FileInPieces(path, fd);
}

FileInPieces::FileInPieces(FileInPieces&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

FileInPieces::~FileInPieces() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileInPieces::append_next(std::string& data) {
    if (fd_ < 0) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = file_error(path_, Action::Read, errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
}

std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path) {
    auto opened = FileInPieces::open(path);
    if (auto* error = std::get_if<FileError>(&opened)) return *error;
    FileInPieces& file = std::get<FileInPieces>(opened);
    std::string bytes;
    while (file.append_next(bytes)) {
    }
    if (file.error()) return *file.error();
    return bytes;
}

std::optional<FileError> append_text_file(const std::filesystem::path& path, std::string_view bytes) {
    bool created = false;
    int open_error = 0;
    const int fd = open_or_create(path, created, open_error);
    if (fd < 0) return file_error(path, Action::Write, open_error);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return file_error(path, Action::Write, error);
    }
    const off_t old_size = info.st_size;
    char last = 0;
    const bool over_end_mark =
        old_size > 0 && ::pread(fd, &last, 1, old_size - 1) == 1 && last == kTextFileEnd;
    const off_t start = over_end_mark ? old_size - 1 : old_size;

    // The block, then the end mark after it (written apart, so a block of
    // megabytes is not copied for one more byte).
    const off_t end_mark_at = start + static_cast<off_t>(bytes.size());
    int error = 0;
    if (!write_all_at(fd, bytes, start) || !write_all_at(fd, {&kTextFileEnd, 1}, end_mark_at) || ::fsync(fd) != 0)
        error = errno;

    if (error != 0) {
        // Put the file back as it was: cut what was written and restore the
        // end mark that the first byte replaced.
        if (::ftruncate(fd, old_size) == 0 && over_end_mark) write_all_at(fd, {&kTextFileEnd, 1}, start);
        ::close(fd);
        if (created) ::unlink(path.c_str());
        return file_error(path, Action::Write, error);
    }
    if (::close(fd) != 0) return file_error(path, Action::Write, errno);
    return std::nullopt;
}

}  // namespace kvel
