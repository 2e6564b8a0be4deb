// The settings file on disk: found in the working directory, read once at
// start-up, rewritten whole after each dialog and at exit. Its contents are
// settings_form's.
//
// File name and case: the edition's name ("kvel119.dat", or "KVEL119.dat")
// is looked up in the working directory; when no file has exactly that name,
// a file whose name differs only in upper and lower case is taken instead,
// and the file is written back under the name found. Editions started in one
// folder therefore share one file, as they do where file names ignore case.
#include "settings/settings_file.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "program/program.h"
#include "settings/settings_form.h"
#include "shared/names.h"
#include "shared/text_file.h"

namespace kvel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCaption = "Korvik Vimo";
constexpr std::string_view kPlace = "load_settings";

// Error numbers of the start-up failures that are not about the contents.
constexpr int kErrorNotFound = 53;
constexpr int kErrorCannotOpen = 75;

SettingsValues values_of(const Program& prog) {
    SettingsValues v;
    v.names = prog.ent.entrant_name;
    v.ids = prog.ent.entrant_id;
    v.opt = prog.opt;
    return v;
}

// The edition's file when it exists, else an existing file whose name
// differs only in case (the first in byte order), else the edition's name.
fs::path settings_path(Program& prog) {
    const fs::path dir = prog.p.working_directory();
    const std::string name(prog.ed.settings_file);
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return dir / name;

    std::vector<std::string> variants;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string found = it->path().filename().string();
        if (same_name(found, name)) variants.push_back(std::move(found));
    }
    if (variants.empty()) return dir / name;
    return dir / *std::min_element(variants.begin(), variants.end());
}

[[noreturn]] void cannot_open(Program& prog, const fs::path& path, const FileError& error) {
    fail(prog, kErrorCannotOpen, kPlace,
         "The settings file " + path.filename().string() + " in " + path.parent_path().string() +
             " cannot be opened. " + error.message);
}

void show_not_saved(Program& prog, const fs::path& path, const std::string& why, AfterSave after) {
    const std::string_view outcome =
        after == AfterSave::ProgramGoesOn
            ? " The entrants and options stay as they are in Korvik Vimo; the file keeps its earlier contents."
            : " Korvik Vimo ends now. The file keeps its earlier contents, and the entrants and options "
              "changed since it was last written are lost.";
    prog.p.show_message(MessageKind::Modal, MessageTone::Failure, kCaption,
                        "The settings were not saved in " + path.string() + ". " + why + std::string(outcome));
}

}  // namespace

void load_settings(Program& prog) {
    const fs::path path = settings_path(prog);
    const std::string file = path.filename().string();
    // Only a regular file (or a link to one) is taken: a pipe or a device of
    // that name would hold the start-up or give no settings, a folder none.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        fail(prog, kErrorNotFound, kPlace,
             "The settings file " + file + " was not found in " + path.parent_path().string() +
                 ". Korvik Vimo keeps its entrants and options in that file and cannot start "
                 "without it: put the file in that folder, then start Korvik Vimo again.");
    }

    auto opened = FileInPieces::open(path);
    if (const FileError* error = std::get_if<FileError>(&opened)) cannot_open(prog, path, *error);
    FileInPieces& in = std::get<FileInPieces>(opened);
    // Taken in pieces as the items need them: whatever follows the last
    // item is never read, whatever its size.
    ItemReader reader([&in](std::string& data) { return in.append_next(data); });
    auto read = read_settings(reader);
    if (in.error()) cannot_open(prog, path, *in.error());
    if (const auto* failure = std::get_if<SettingsReadFailure>(&read)) {
        fail(prog, failure->error_number, kPlace,
             "The settings file " + file + " cannot be read: " + failure->what_is_wrong +
                 ". Correct the file or put a good copy in its place, then start Korvik Vimo again.");
    }
    const SettingsValues& v = std::get<SettingsValues>(read);
    prog.ent.entrant_name = v.names;
    prog.ent.entrant_id = v.ids;
    prog.opt = v.opt;
}

bool save_settings(Program& prog, AfterSave after) {
    const fs::path path = settings_path(prog);
    auto bytes = settings_file_bytes(values_of(prog));
    if (const auto* refusal = std::get_if<SettingsWriteRefusal>(&bytes)) {
        std::string why = refusal->what_is_wrong + ".";
        why[0] = ascii_upper(why[0]);
        show_not_saved(prog, path, why, after);
        return false;
    }
    if (auto error = replace_text_file(path, std::get<std::string>(bytes))) {
        show_not_saved(prog, path, error->message, after);
        return false;
    }
    return true;
}

}  // namespace kvel
