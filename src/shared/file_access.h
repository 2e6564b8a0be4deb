// The system calls under the text-file helpers: operator words for their
// failures, whole writes, and opening only regular files.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "shared/text_file.h"

namespace kvel::file_access {

enum class Action { Read, Write };

// The program's own causes of a failure, beside the errno values.
inline constexpr int kNotAFile = -1;           // a pipe or a device where a file belongs
inline constexpr int kReadOnlyFile = -2;       // a file its owner may not write
inline constexpr int kNoNewFileHere = -3;      // a folder that takes no new file (/proc)
inline constexpr int kFolderNotWritable = -4;  // a folder this user may not create files in
inline constexpr int kBrokenLink = -5;         // a link to a file that does not exist

// "Could not read "name": the file does not exist." for an errno value or
// one of the causes above.
FileError file_error(const std::filesystem::path& path, Action action, int error);

// The cause of a failure to create `path` (O_CREAT | O_EXCL, or an unnamed
// file in its folder), from its errno value: a missing name is a missing
// folder only where the folder is missing, a refusal is the folder's, and a
// name that exists is a link to nothing.
int creation_error(const std::filesystem::path& path, int error);

// Writes all bytes at `offset`; false with errno set on failure.
bool write_all_at(int fd, std::string_view bytes, off_t offset);

// Opens an existing file with `flags` (O_CLOEXEC and O_NONBLOCK are added)
// when it is a regular file or a link to one: a pipe or a device is
// refused before it is opened, so that opening it neither waits nor acts on
// the device, and checked again on the open file. -1 with `error` set to
// an errno value, or to kNotAFile for a file of another kind.
int open_regular_file(const std::filesystem::path& path, int flags, int& error);

}  // namespace kvel::file_access
