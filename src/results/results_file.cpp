// The save command of RACE_OVER: the operator picks a file, the race's
// block is appended to it.
//
// A file that cannot be written is reported to the operator and the race
// stays as it is, so it can be saved again elsewhere; the file keeps what it
// held before (no half block is left behind).
#include "results/results_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "program/program.h"
#include "results/results_block.h"
#include "shared/number_text.h"
#include "shared/text_file.h"

namespace kvel {

namespace {

constexpr std::string_view kCaption = "Korvik Vimo";
constexpr std::string_view kCancelMark = "\x1B";
constexpr std::string_view kExtension = ".csv";
constexpr int kMaxPathBytes = 260;

// ".csv" is added unless the path ends in exactly those four bytes (so
// "race.CSV" becomes "race.CSV.csv").
Text with_csv_extension(Text path) {
    if (right_text(path, text_length(kExtension)) != kExtension) path += kExtension;
    return path;
}

}  // namespace

void export_results_csv(Program& prog) {
    const Text chosen = prog.p.save_file_dialog("kvel000.csv", "txt(*.csv)");
    if (chosen == kCancelMark || chosen.empty()) return;

    const Text results_path = with_csv_extension(chosen);
    if (text_length(results_path) > kMaxPathBytes) {
        prog.p.show_message(MessageKind::Modal, MessageTone::Failure, kCaption,
                            "The results were not saved: the file name " + results_path + " is " +
                                std::to_string(results_path.size()) + " bytes long, and at most " +
                                std::to_string(kMaxPathBytes) +
                                " are allowed. Save again with a shorter name or "
                                "in a folder with a shorter path.");
        return;
    }

    const ResultsBlock block = results_block(prog, prog.p.date_text());
    const std::filesystem::path path(results_path);
    if (auto error = append_text_file(path, block.bytes)) {
        // A failed append removes a file it made: a name that holds no file
        // now held none before.
        std::error_code ec;
        const char* file_now =
            std::filesystem::is_regular_file(path, ec) ? " The file is as it was before," : " No file was made,";
        prog.p.show_message(MessageKind::Modal, MessageTone::Failure, kCaption,
                            "The results were not saved in " + results_path + ". " + error->message + file_now +
                                " and the race is kept: save it again, to another file if need be.");
        return;
    }
    prog.max_lap = block.max_lap;
}

}  // namespace kvel
