// Replacing a whole file so that a kill at any moment leaves the old file
// or the new one, whole, and nothing else for long.
//
// The new contents go into a file that has no name yet (O_TMPFILE): a
// writer killed while writing or flushing leaves nothing behind. Only once
// the contents are on disk is the file linked in under a temporary name
// and renamed over the old one. Where the file system has no unnamed files
// the temporary is named from the start. A kill between naming and
// renaming leaves the temporary: each replacement first removes those of
// its file whose writer is gone. The writer holds a lock on its temporary
// for as long as it works, so that a program of another process namespace,
// where the process id tells nothing, does not take it for a dead one.
//
// A name that is a link is written through: the file at the end of the
// links is replaced in its own folder, so the links stay and every folder
// that links to the file sees the change. A file its owner may not write is
// left alone.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "shared/file_access.h"
#include "shared/text_file.h"

namespace kvel {

using file_access::Action;
using file_access::file_error;
using file_access::write_all_at;

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// ".kvel119.dat.PID.N.tmp": a fresh name in the same folder, so that the
// rename stays on one disk.
fs::path temporary_name(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    return folder_of(path) / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                              std::to_string(counter++) + std::string(kTemporaryEnd));
}

// Takes a run of decimal digits (no leading zero) from the front of `text`.
bool take_number(std::string_view& text, long long& value) {
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && n < 18 && text[n] >= '0' && text[n] <= '9') value = value * 10 + (text[n++] - '0');
    if (n == 0 || (text[0] == '0' && n > 1)) return false;
    text.remove_prefix(n);
    return true;
}

// The process id in the name of one of this program's temporaries of
// `file`, or 0 when the name is not one of them.
pid_t temporary_writer(std::string_view name, std::string_view file) {
    const std::string prefix = "." + std::string(file) + ".";
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    long long pid = 0, count = 0;
    if (!take_number(name, pid) || name.substr(0, 1) != "." || pid <= 0) return 0;
    name.remove_prefix(1);
    if (!take_number(name, count) || name != kTemporaryEnd) return 0;
    return static_cast<pid_t>(pid);
}

// This process never has a temporary of its own in the folder when it
// looks: one with its id comes from an earlier process of the same id.
bool writer_gone(pid_t pid) { return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

void remove_stale_temporaries(const fs::path& path) {
    const std::string file = path.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder_of(path), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        const pid_t writer = temporary_writer(entry.filename().string(), file);
        if (writer == 0 || !writer_gone(writer)) continue;
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        const bool in_use = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (regular && !in_use) ::unlink(entry.c_str());
        ::close(fd);
    }
}

// Follows the links that `path` names, each relative one from its own
// folder, to the file at their end (a name that names nothing, to be
// created). 0, or an errno value when a link cannot be read or the links
// run in a circle.
int follow_links(fs::path& path) {
    constexpr int kMaxLinks = 40;  // as many as the system follows in a path
    for (int n = 0; n <= kMaxLinks; ++n) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
        std::error_code ec;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) return ec.value();
        if (!target.has_filename()) target = target.parent_path();  // "folder/" names the folder
        path = target.is_absolute() ? target : folder_of(path) / target;
    }
    return ELOOP;
}

// errno values of an O_TMPFILE open on a file system or kernel without
// unnamed files.
bool no_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives an unnamed file a name: directly where the process may, else
// through its /proc entry. False with errno set.
bool link_unnamed(int fd, const fs::path& name) {
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

void sync_folder(const fs::path& path) {
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself has succeeded
    ::close(fd);
}

}  // namespace

std::optional<FileError> replace_text_file(const fs::path& path, std::string_view bytes) {
    return detail::replace_text_file(path, bytes, detail::TemporaryKind::Unnamed);
}

std::optional<FileError> detail::replace_text_file(const fs::path& name, std::string_view bytes,
                                                   TemporaryKind kind) {
    fs::path path = name;
    if (const int error = follow_links(path)) return file_error(name, Action::Write, error);
    // The owner's write permission decides even for a process that the
    // system would let write regardless (root).
    struct stat old_info {};
    const bool replaces_a_file = ::stat(path.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode);
    if (replaces_a_file && (old_info.st_mode & S_IWUSR) == 0)
        return file_error(path, Action::Write, file_access::kReadOnlyFile);

    remove_stale_temporaries(path);

    bool unnamed = false;
    int fd = -1;
    if (kind == TemporaryKind::Unnamed) {
        fd = ::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && !no_unnamed_files(errno))
            return file_error(path, Action::Write, file_access::creation_error(path, errno));
        unnamed = fd >= 0;
    }
    const fs::path temp = temporary_name(path);
    if (!unnamed) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return file_error(path, Action::Write, file_access::creation_error(temp, errno));
    }
    ::flock(fd, LOCK_EX);  // best effort, see the file comment; released by close or death

    // Keep the old file's permissions on the new one.
    if (replaces_a_file) ::fchmod(fd, old_info.st_mode & 07777);

    int error = 0;
    if (!write_all_at(fd, bytes, 0) || !write_all_at(fd, {&kTextFileEnd, 1}, static_cast<off_t>(bytes.size())) ||
        ::fsync(fd) != 0)
        error = errno;
    bool named = !unnamed;
    if (error == 0 && unnamed) {
        if (link_unnamed(fd, temp)) {
            named = true;
        } else if (errno == ENOENT || errno == EPERM) {
            // Neither the right to link by descriptor nor /proc: write it
            // again under a name.
            ::close(fd);
            return replace_text_file(path, bytes, TemporaryKind::Named);
        } else {
            error = errno;
        }
    }
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0 && named) ::unlink(temp.c_str());
    ::close(fd);  // after fsync, closing has nothing left to report
    if (error != 0) return file_error(path, Action::Write, error);
    sync_folder(path);
    return std::nullopt;
}

}  // namespace kvel
