#include <gtest/gtest.h>

#include <algorithm>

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

TEST(IdFrameTest, LateBytesAreAwaitedWhileMessagesAreProcessedOnePerTry) {
    LinkRig rig;
    const std::int64_t start = rig.sim.clock();
    rig.sim.port.arrive("01");
    rig.sim.serial_at(start + 350, "2");
    int handled = 0;
    for (int i = 0; i < 10; ++i) rig.sim.at(start + 1, [&handled](sim::SimPlatform&) { ++handled; });

    ASSERT_TRUE(read_id_frame(rig.prog));

    EXPECT_EQ(rig.prog.link.rx_id_text, "012");
    EXPECT_GE(rig.sim.clock(), start + 350);
    // One message per 100 ms try: some were handled, the rest still wait.
    EXPECT_GE(handled, 2);
    EXPECT_LT(handled, 10);
}

TEST(IdFrameTest, FrameWhoseRestNeverComesIsDroppedAfterAboutASecond) {
    const struct {
        int third_byte_ms;
        bool read;
    } cases[] = {{300, true}, {950, true}, {1500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.third_byte_ms);
        LinkRig rig;
        rig.prog.link.rx_id_text = "007";
        const std::int64_t start = rig.sim.clock();
        rig.sim.port.arrive("01");
        rig.sim.serial_at(start + c.third_byte_ms, "2");

        EXPECT_EQ(read_id_frame(rig.prog), c.read);
        EXPECT_EQ(rig.prog.link.rx_id_text, c.read ? "012" : "007");
        EXPECT_TRUE(rig.sim.find("message").empty()) << "no message box mid-race";
        EXPECT_TRUE(rig.prog.p.serial().is_open());
        if (!c.read) {
            const std::int64_t waited = rig.sim.clock() - start;
            EXPECT_GE(waited, kSerialGiveUpMs);
            EXPECT_LT(waited, kSerialGiveUpMs + 250);
            // The late byte begins the next frame.
            rig.sim.serial_at(start + 2000, "55");
            rig.sim.pause_10ms(100);
            ASSERT_TRUE(read_id_frame(rig.prog));
            EXPECT_EQ(rig.prog.link.rx_id_text, "255");
        }
    }
}

TEST(IdFrameTest, ClosingTheMainWindowWhileAFrameIsAwaitedEndsTheProgram) {
    LinkRig rig;
    rig.sim.port.arrive("01");
    rig.sim.close_main_at(rig.sim.clock() + 200);
    EXPECT_THROW(read_id_frame(rig.prog), ProgramEnd);
}

}  // namespace
}  // namespace kvel
