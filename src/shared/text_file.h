// The text-file item reader and the writer's file conventions: closing an
// output or append file adds one 0x1A byte; appending writes over a final
// 0x1A. Errors carry a message for the operator.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "shared/number_text.h"

namespace kvel {

// The byte that closes a text file the program writes.
inline constexpr char kTextFileEnd = 0x1A;

// Reads comma/colon/CR separated items from a byte stream, one at a time,
// without regard to lines. Blanks and NUL bytes before an item are skipped;
// an LF right after a CR belongs to it; a final 0x1A counts as the end.
// A stream is taken in pieces only as far as the items read need, so what
// follows the last item read costs nothing.
class ItemReader {
public:
    // Appends the next piece of the stream to `data`; false when there is
    // no more.
    using MoreBytes = std::function<bool(std::string& data)>;

    explicit ItemReader(std::string bytes);
    explicit ItemReader(MoreBytes more);

    // The next text item, trailing blanks removed ("..." taken whole);
    // nullopt at the end of the data. After a final "," or ":" one empty
    // item remains.
    std::optional<Text> read_text();
    // The next number item; nullopt when it cannot be read (empty, quoted,
    // no number, beyond the float range) or at the end of the data.
    // `why` receives a short reason for the operator.
    std::optional<float> read_number(std::string* why = nullptr);

    bool at_end();
    std::size_t position() const { return pos_; }
    // 1-based line number of the item last read (before any read, of the
    // start), for messages: a failed read names the line of its item.
    int line_number() const;
    // The item that begins at `pos` (a position() taken before it was read)
    // as the file shows it, for messages: blanks before it skipped, up to
    // its separator (a quoted item with its quotes), trailing blanks
    // dropped.
    Text item_as_written(std::size_t pos);

private:
    bool has(std::size_t pos);
    void skip_blanks();
    bool at_separator();
    void consume_separator();
    Text read_quoted_text();

    std::string data_;  // the stream as far as it has been taken
    MoreBytes more_;    // empty once the stream has ended
    std::size_t pos_ = 0;
    std::size_t item_start_ = 0;
    bool item_pending_ = false;  // a "," or ":" was read: one more item follows
};

// A text item as the writer puts it before a separator, and the text that
// ItemReader gives back for it.
struct TextItem {
    Text bytes;
    Text read_back;
};

// The text unchanged wherever the reader gives it back so with only the
// blanks at its ends dropped; else the text in double quotes, which the
// reader gives back byte for byte: a text that holds "," ":" or CR, or
// whose first byte after its leading blanks is a double quote or a NUL
// byte. None when such a text also holds a double quote, which would end
// the quoted item.
std::optional<TextItem> text_item(std::string_view text);

struct FileError {
    std::string message;  // in words an operator understands
};

// A regular file (or a link to one) read in pieces of at most 64 KiB, so
// that a reader takes only as much of it as it needs. A pipe, a device or a
// folder of that name is refused without waiting on it or reading from it.
class FileInPieces {
public:
    static std::variant<FileInPieces, FileError> open(const std::filesystem::path& path);
    FileInPieces(FileInPieces&& other) noexcept;
    FileInPieces& operator=(FileInPieces&&) = delete;
    ~FileInPieces();

    // Appends the next piece to `data`; false at the end of the file or when
    // reading fails, which error() then tells.
    bool append_next(std::string& data);
    const std::optional<FileError>& error() const { return error_; }

private:
    FileInPieces(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
    std::optional<FileError> error_;
};

// Whole-file helpers used by the settings and results files. Each takes
// only a regular file (or a link to one), as FileInPieces does.
std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path);
// Appends bytes and the closing 0x1A; a final 0x1A already there is written
// over. On failure the file is left as it was before the call.
std::optional<FileError> append_text_file(const std::filesystem::path& path, std::string_view bytes);
// Replaces the file with bytes and the closing 0x1A: written to a file of
// no name in the same folder (or, where the file system has none, to a
// named temporary), flushed, then renamed over the old one. A writer killed
// part-way leaves the old file whole; a temporary that a killed writer left
// behind ("." name "." process id "." count ".tmp") is removed by the next
// replacement, once its writer is gone. A link is written through: the file
// it names (after a chain of links, the last) is replaced in its own folder
// and the link stays. A file without write permission for its owner is
// refused and left as it is, even where the process could write it.
std::optional<FileError> replace_text_file(const std::filesystem::path& path, std::string_view bytes);

namespace detail {
// The two ways of replace_text_file, for tests of the one that the file
// system in use does not take.
enum class TemporaryKind { Unnamed, Named };
std::optional<FileError> replace_text_file(const std::filesystem::path& path, std::string_view bytes,
                                           TemporaryKind kind);
}  // namespace detail

}  // namespace kvel
