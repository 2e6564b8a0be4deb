// Which entrant names the Name/ID dialog stores: every name as typed, a tab
// or another control character included (the settings file keeps it, in
// double quotes where its reader needs them), except a name that the
// program's files cannot keep. A line break (CR or LF, which in code page
// 932 are never part of a double-byte character) would split the name's
// row of the results file, which writes names without quotes; the edits
// take a paste only up to its line break, so such a name comes only from a
// hand-edited settings file. A name that the settings file can only keep in
// double quotes ("," or ":" in it, or a double quote first after any
// blanks) must hold no double quote of its own. The file keeps every other
// name, a name written without quotes losing the blanks at its ends.
#pragma once

#include <optional>
#include <string_view>

namespace kvel {

enum class NameFault {
    LineBreak,
    DoubleQuote,
    // A character that code page 932 cannot hold (an emoji, say), which
    // only the platform sees: the name's bytes hold a "?" in its place.
    OutsideCodePage,
};

// What in a typed name's bytes keeps it from being stored, if anything.
std::optional<NameFault> name_fault(std::string_view name);

}  // namespace kvel
