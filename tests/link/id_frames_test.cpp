#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "link/link_rig.h"
#include "link/serial_link.h"

namespace kvel {
namespace {

using test::LinkRig;

// Reads one frame from bytes already on the line and translates it, with a
// typed "k" standing in command_code before the frame.
struct Translation {
    bool read = false;
    std::string rx_id_text;
    float rx_id = 0;
    std::string command_code;
    bool check_cue = false;
};

Translation translate(LinkRig& rig, const std::string& bytes) {
    rig.prog.command_code = "k";
    rig.sim.port.arrive(bytes);
    Translation t;
    t.read = read_id_frame(rig.prog);
    if (t.read) decode_received_id(rig.prog);
    t.rx_id_text = rig.prog.link.rx_id_text;
    t.rx_id = rig.prog.link.rx_id;
    t.command_code = rig.prog.command_code;
    t.check_cue = std::count(rig.sim.mci.begin(), rig.sim.mci.end(), "play kvels02.wav") == 1;
    return t;
}

void set_ids(Program& prog, std::initializer_list<std::pair<int, float>> ids) {
    for (const auto& [entrant, id] : ids) prog.ent.entrant_id[static_cast<std::size_t>(entrant)] = id;
}

TEST(IdFrameTest, WorkedExamples) {
    const struct {
        const char* bytes;
        const char* rx_id_text;
        float rx_id;
        const char* command_code;
        bool check_cue;
    } cases[] = {
        {"012", "012", 12, "0", false},   // entrant 2 has the same ID and is never reached
        {" 007", "007", 7, "1", false},   // the leading blank is dropped
        {"201", "201", 201, "s", false},
        {"202", "202", 202, "k", true},   // command_code left as it was
        {"055", "055", 55, "", false},    // no entrant has 55
        {"ABC", "ABC", 0, "3", false},    // value 0: the first entrant whose ID is 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        LinkRig rig;
        rig.prog.opt.sound_mci = 1;
        set_ids(rig.prog, {{0, 12}, {1, 7}, {2, 12}});

        const Translation t = translate(rig, c.bytes);

        EXPECT_TRUE(t.read);
        EXPECT_EQ(t.rx_id_text, c.rx_id_text);
        EXPECT_EQ(t.rx_id, c.rx_id);
        EXPECT_EQ(t.command_code, c.command_code);
        EXPECT_EQ(t.check_cue, c.check_cue);
        EXPECT_EQ(serial_waiting_count(rig.prog), 0) << "nothing after the frame is consumed";
    }
}

TEST(IdFrameTest, LookupCases) {
    const struct {
        const char* name;
        EditionId edition;
        std::initializer_list<std::pair<int, float>> ids;
        const char* bytes;
        const char* command_code;
    } cases[] = {
        {"fractional ID", EditionId::E131_24c, {{0, 1}, {4, 1.5f}}, "1.5", "4"},
        {"negative ID", EditionId::E131_24c, {{0, 1}, {23, -1}}, "-01", "23"},
        {"entrant with a reserved ID", EditionId::E131_24c, {{0, 1}, {5, 202}, {6, 201}}, "201", "s"},
        {"beyond the edition's entrants", EditionId::E131_12, {{0, 1}, {12, 55}}, "055", ""},
        {"last entrant of the edition", EditionId::E121_8, {{0, 1}, {7, 55}}, "055", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig(3, c.edition);
        for (int m = 0; m < 24; ++m) rig.prog.ent.entrant_id[static_cast<std::size_t>(m)] = 900;
        set_ids(rig.prog, c.ids);
        EXPECT_EQ(translate(rig, c.bytes).command_code, c.command_code);
    }
}

TEST(IdFrameTest, NothingIsReadWithoutPortOrInput) {
    LinkRig rig;
    rig.prog.link.rx_id_text = "007";
    EXPECT_FALSE(read_id_frame(rig.prog));  // nothing waiting

    rig.sim.port.arrive("012");
    rig.prog.opt.com_port = 0;  // no port configured
    EXPECT_FALSE(read_id_frame(rig.prog));
    EXPECT_EQ(rig.prog.link.rx_id_text, "007");
    EXPECT_EQ(serial_waiting_count(rig.prog), 3);
}

TEST(IdFrameTest, OneFramePerReadAndNoResynchronisation) {
    LinkRig rig;
    // A receiver that ends every frame with CR LF shifts every later frame.
    rig.sim.port.arrive("012\r\n007\r\n05");
    std::vector<std::string> frames;
    while (read_id_frame(rig.prog)) frames.push_back(rig.prog.link.rx_id_text);
    EXPECT_EQ(frames, (std::vector<std::string>{"012", "\r\n0", "07\r", "\n05"}));
}

// Bytes that come in pieces at virtual times, read once every millisecond
// as the passes do: the frames read, each with the millisecond of the read
// that completed it.
struct Piece {
    int ms;
    const char* bytes;
};
struct ReadFrame {
    int ms;
    std::string text;
    bool operator==(const ReadFrame&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ReadFrame& f) { return out << f.ms << ":" << f.text; }

TEST(IdFrameTest, BytesAreCollectedOverReadsAndAFrameLeftQuietIsDropped) {
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<ReadFrame> frames;
    } cases[] = {
        {"whole frame", {{0, "012"}}, {{0, "012"}}},
        {"one byte at a time", {{0, "0"}, {20, "1"}, {40, "2"}}, {{40, "012"}}},
        {"leading blank, then the frame", {{0, " "}, {60, "007"}}, {{60, "007"}}},
        {"quiet counted from the last byte", {{0, "0"}, {90, "1"}, {180, "2"}}, {{180, "012"}}},
        {"third byte after 99 ms", {{0, "01"}, {99, "2"}}, {{99, "012"}}},
        {"third byte after 100 ms", {{0, "01"}, {100, "2"}}, {{100, "012"}}},
        // Dropped: the late byte begins the next frame.
        {"third byte after 101 ms", {{0, "01"}, {101, "2"}, {150, "55"}}, {{150, "255"}}},
        {"rest after a second", {{0, "01"}, {1500, "2"}, {1600, "55"}}, {{1600, "255"}}},
        {"blank alone, then quiet", {{0, " "}, {200, " 007"}}, {{200, "007"}}},
        // A line end after each frame: a frame within 100 ms of it is
        // shifted; one after a quiet moment is read whole.
        {"line ends, frames 300 ms apart", {{0, "012\r\n"}, {300, "007\r\n"}}, {{0, "012"}, {300, "007"}}},
        {"line ends, frames 50 ms apart",
         {{0, "012\r\n"}, {50, "007\r\n"}},
         {{0, "012"}, {50, "\r\n0"}, {51, "07\r"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        rig.prog.link.rx_id_text = "999";
        const std::int64_t start = rig.sim.clock();
        for (const Piece& p : c.pieces) rig.sim.serial_at(start + p.ms, p.bytes);

        std::vector<ReadFrame> frames;
        for (int t = 0; t <= c.pieces.back().ms + 300; ++t) {
            if (t > 0) rig.sim.process_messages(WakeUp::right_away());  // one millisecond on
            ASSERT_EQ(rig.sim.clock(), start + t);
            if (read_id_frame(rig.prog)) frames.push_back({t, rig.prog.link.rx_id_text});
            ASSERT_EQ(rig.sim.clock(), start + t) << "a read never waits";
        }

        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(rig.prog.link.rx_id_text, c.frames.back().text) << "kept until the next frame";
        EXPECT_TRUE(rig.sim.find("message").empty()) << "no message box mid-race";
        EXPECT_TRUE(rig.prog.p.serial().is_open());
        EXPECT_EQ(link_next_due_ms(rig.prog), std::nullopt) << "nothing begun is left";
    }
}

// While a frame is begun the link asks for a pass at the moment it would be
// dropped, measured from its last byte.
TEST(IdFrameTest, ABegunFrameIsADueMoment) {
    LinkRig rig;
    const std::int64_t start = rig.sim.clock();
    EXPECT_EQ(link_next_due_ms(rig.prog), std::nullopt);

    rig.sim.port.arrive("0");
    EXPECT_FALSE(read_id_frame(rig.prog));
    EXPECT_EQ(link_next_due_ms(rig.prog), start + kFrameQuietMs);

    rig.sim.pause_10ms(4);
    rig.sim.port.arrive("1");
    EXPECT_FALSE(read_id_frame(rig.prog));
    EXPECT_EQ(link_next_due_ms(rig.prog), start + 40 + kFrameQuietMs);

    rig.sim.port.arrive("2");
    EXPECT_TRUE(read_id_frame(rig.prog));
    EXPECT_EQ(link_next_due_ms(rig.prog), std::nullopt);
}

}  // namespace
}  // namespace kvel
