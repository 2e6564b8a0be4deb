// The text-file item reader and the writer's file conventions: closing an
// output or append file adds one 0x1A byte; appending writes over a final
// 0x1A. Errors carry a message for the operator.
#pragma once

#include <filesystem>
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
class ItemReader {
public:
    explicit ItemReader(std::string bytes);

    // The next text item, trailing blanks removed ("..." taken whole);
    // nullopt at the end of the data. After a final "," or ":" one empty
    // item remains.
    std::optional<Text> read_text();
    // The next number item; nullopt when it cannot be read (empty, quoted,
    // no number, beyond the float range) or at the end of the data.
    // `why` receives a short reason for the operator.
    std::optional<float> read_number(std::string* why = nullptr);

    bool at_end() const;
    std::size_t position() const { return pos_; }
    // 1-based line number of the item last read (before any read, of the
    // start), for messages: a failed read names the line of its item.
    int line_number() const;

private:
    void skip_blanks();
    bool at_separator() const;
    void consume_separator();
    Text read_quoted_text();

    std::string data_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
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

// Whole-file helpers used by the settings and results files. Each takes
// only a regular file (or a link to one): a pipe, a device or a folder of
// that name is refused without waiting on it or reading from it.
std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path);
// Appends bytes and the closing 0x1A; a final 0x1A already there is written
// over. On failure the file is left as it was before the call.
std::optional<FileError> append_text_file(const std::filesystem::path& path, std::string_view bytes);
// Replaces the file with bytes and the closing 0x1A: written to a file of
// no name in the same folder (or, where the file system has none, to a
// named temporary), flushed, then renamed over the old one. A writer killed
// part-way leaves the old file whole; a temporary that a killed writer left
// behind ("." name "." process id "." count ".tmp") is removed by the next
// replacement, once its writer is gone.
std::optional<FileError> replace_text_file(const std::filesystem::path& path, std::string_view bytes);

namespace detail {
// The two ways of replace_text_file, for tests of the one that the file
// system in use does not take.
enum class TemporaryKind { Unnamed, Named };
std::optional<FileError> replace_text_file(const std::filesystem::path& path, std::string_view bytes,
                                           TemporaryKind kind);
}  // namespace detail

}  // namespace kvel
