// The settings file's round trip as a property over many tables the program
// can hold: files of every shape that start-up reads, with names, IDs and
// options typed over them, saved and loaded back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "settings/name_entry.h"
#include "settings/settings_file.h"
#include "settings/settings_round_trip.h"
#include "support/sim_program.h"

namespace kvel {
namespace {

using test::as_read_back;
using test::loaded_from;
using test::round_trip_fault;
using test::SimProgram;
using test::typed_over;

// Pieces that texts are made of: letters, blanks, separators, quotes, line
// breaks and other control characters, double-byte characters (one whose
// second byte is a backslash, the full-width blank) and half-width kana.
const std::vector<std::string> kPieces = {
    "Tom", "Ann Lee", " ", "  ", ",", ":", "\"", "'", "\r", "\n", "\r\n", "\t", std::string(1, '\0'),
    "\x1A", "\x1B", "\x7F", "\x83\x5C", "\x81\x40", "\x8e\x52", "\xb6", "\xFF", "\x83", "5", "-",
};

// Number texts as a file or a dialog may hold them.
const std::vector<std::string> kNumbers = {
    "0", "5", "-3", "2.5", ".333333", "1E+06", "&H1F", "3.40282E+38", "1.4013E-45", "604800", "12abc", "-0",
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename T> const T& pick(const std::vector<T>& from) { return from[below(static_cast<int>(from.size()))]; }

    std::string text() {
        std::string t;
        for (int n = below(5); n > 0; --n) t += pick(kPieces);
        return t;
    }
    std::string blanks() { return std::string(below(3), ' '); }

    // A text item: unquoted without the separators, or quoted without a
    // quote, each with blanks around it that the reader skips.
    std::string text_item() {
        std::string t = text();
        if (below(2) == 0) {
            std::erase_if(t, [](char c) { return c == ',' || c == ':' || c == '\r' || c == '"'; });
            return blanks() + t;
        }
        std::erase(t, '"');
        return blanks() + "\"" + t + "\"" + blanks();
    }
    std::string number_item() { return blanks() + pick(kNumbers) + " " + blanks(); }
    std::string line_end() { return below(4) == 0 ? "\r" : "\r\n"; }

    // A file that start-up reads: 24 entrant lines and three option lines
    // in the shapes a hand or another program may leave them.
    std::string file() {
        std::string f;
        for (int k = 0; k < kSettingsRows; ++k) f += text_item() + "," + number_item() + line_end();
        f += number_item() + (below(2) ? "," : ":") + number_item() + line_end();
        for (int i = 0; i < 7; ++i) f += number_item() + (i < 6 ? "," : line_end());
        f += number_item() + "," + text_item();
        const std::string ends[] = {"\r\n\x1A", "\r\n", "\x1A", "", "\r\nextra, 9 \r\n"};
        return f + ends[below(5)];
    }

    // Some rows typed over, some not.
    std::vector<std::string> typed_pieces() {
        std::vector<std::string> pieces;
        for (int i = 0; i < 2 * kSettingsRows + 11; ++i) {
            if (i < kSettingsRows) pieces.push_back(below(3) == 0 ? text() : "Row" + std::to_string(i));
            else pieces.push_back(below(4) == 0 ? text() : pick(kNumbers));
        }
        return pieces;
    }

private:
    std::mt19937 random_;
};

TEST(SettingsRoundTrip, EveryTableTheProgramCanHoldComesBack) {
    Generator g(20240630);
    for (int i = 0; i < 2000; ++i) {
        const std::string file = g.file();
        const std::optional<SettingsValues> loaded = loaded_from(file);
        ASSERT_TRUE(loaded) << "the generator makes files that read: " << ::testing::PrintToString(file);
        EXPECT_EQ(round_trip_fault(*loaded), "") << ::testing::PrintToString(file);
        const SettingsValues typed = typed_over(*loaded, g.typed_pieces());
        EXPECT_EQ(round_trip_fault(typed), "") << ::testing::PrintToString(file);
    }
}

// Every control character that Name/ID stores (all but CR and LF), at a
// name's start, in its middle and at its end, comes back from the file as
// it was; only a NUL byte first needs the double quotes, since the reader
// skips one before an item. Saved again, the file is the same.
TEST(SettingsRoundTrip, NamesWithControlCharactersComeBackByteForByte) {
    std::vector<char> controls;
    for (int b = 0x00; b <= 0x1F; ++b)
        if (b != '\r' && b != '\n') controls.push_back(static_cast<char>(b));
    controls.push_back('\x7F');
    for (char c : controls) {
        const std::string b(1, c);
        for (const std::string& name : {b + "Tom", "To" + b + "m", "Tom" + b}) {
            SCOPED_TRACE(::testing::PrintToString(name));
            ASSERT_EQ(name_fault(name), std::nullopt) << "Name/ID stores it";
            SettingsValues v;
            v.names[3] = name;
            v.names[4] = "Ann";
            EXPECT_EQ(round_trip_fault(v), "");
            auto saved = settings_file_bytes(v);
            ASSERT_TRUE(std::holds_alternative<std::string>(saved));
            const bool quoted = name.front() == '\0';
            const std::string line = (quoted ? "\"" + name + "\"" : name) + ", 0 \r\nAnn, 0 \r\n";
            EXPECT_NE(std::get<std::string>(saved).find(", 0 \r\n" + line), std::string::npos);
            const std::optional<SettingsValues> loaded = loaded_from(std::get<std::string>(saved));
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->names[3], name);
        }
    }
}

// The same through the program's own save and start-up on disk, in an
// edition with fewer rows than the file.
TEST(SettingsRoundTrip, SavedAndLoadedOnDiskTheValuesAreTheSame) {
    Generator g(7);
    for (int i = 0; i < 50; ++i) {
        const std::optional<SettingsValues> loaded = loaded_from(g.file());
        ASSERT_TRUE(loaded);
        const SettingsValues v = typed_over(*loaded, g.typed_pieces());
        const SettingsValues expected = as_read_back(v);

        SimProgram run(EditionId::E121_8);
        run.prog.ent.entrant_name = v.names;
        run.prog.ent.entrant_id = v.ids;
        run.prog.opt = v.opt;
        std::string bytes;
        // Saved and loaded twice: the second save writes what the first
        // load gave, and that loads and saves as it is.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first save" : "second save");
            ASSERT_TRUE(save_settings(run.prog));
            bytes = run.folder.read(run.prog.ed.settings_file);
            run.prog.ent.entrant_name.fill("not read");
            run.prog.opt.settings_spare = "not read";
            load_settings(run.prog);
            EXPECT_EQ(run.prog.ent.entrant_name, expected.names);
            for (int k = 0; k < kSettingsRows; ++k)
                EXPECT_EQ(number_text(run.prog.ent.entrant_id[k]), number_text(v.ids[k])) << "row " << k;
            EXPECT_EQ(number_text(run.prog.opt.race_time), number_text(v.opt.race_time));
            EXPECT_EQ(number_text(run.prog.opt.com_port), number_text(v.opt.com_port));
            EXPECT_EQ(run.prog.opt.settings_spare, expected.opt.settings_spare);
        }
        ASSERT_TRUE(save_settings(run.prog));
        EXPECT_EQ(run.folder.read(run.prog.ed.settings_file), bytes) << "a third save writes the same bytes";
    }
}

}  // namespace
}  // namespace kvel
