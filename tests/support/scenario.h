// A whole-program test: one edition on the simulated platform, in a fresh
// temporary working directory that goes away with the scenario (a program
// driven routine by routine is a SimProgram).
//
//   Scenario s(EditionId::E131_24c);
//   s.write_settings(sample_settings());
//   s.sim.key_at(s.ms(2.0), "s");
//   s.sim.key_at(s.ms(9.0), "e");
//   s.sim.message_box_answers.push_back(true);
//   int code = s.run();
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "shared/edition.h"
#include "support/settings_builder.h"
#include "support/temp_folder.h"

namespace kvel::test {

class Scenario {
public:
    explicit Scenario(EditionId edition);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    const Edition& edition;
    sim::SimPlatform sim;

    const std::filesystem::path& dir() const { return folder_.path(); }
    // The settings file under the edition's own name.
    void write_settings(std::string_view bytes);
    void write_file(std::string_view name, std::string_view bytes);
    bool has_file(std::string_view name) const;
    // The bytes of a file in the working directory; throws when it is missing.
    std::string file(std::string_view name) const;
    std::string settings() const { return file(edition.settings_file); }
    // The virtual time `seconds` after the start.
    std::int64_t ms(double seconds) const;

    // Runs the program to its end; returns the exit code.
    int run();

private:
    TempFolder folder_;
};

// How often the program sent one sound command.
inline std::size_t count_mci(const sim::SimPlatform& sim, std::string_view command) {
    std::size_t n = 0;
    for (const std::string& c : sim.mci) n += c == command;
    return n;
}

// A record's time and what it shows, as "ms:text".
inline std::string at_ms(std::int64_t ms, std::string_view text) {
    return std::to_string(ms) + ":" + std::string(text);
}

// The serial port's opens after `start`, as "ms:1" (opened) or "ms:0"
// (failed), the time counted from `start`.
inline std::vector<std::string> opens_since(const sim::SimPlatform& sim, std::int64_t start) {
    std::vector<std::string> opens;
    for (const sim::Record& r : sim.find("serial_open"))
        if (r.ms > start) opens.push_back(at_ms(r.ms - start, std::to_string(r.number)));
    return opens;
}

// The messages after `start`, as "ms:text", the time counted from `start`.
inline std::vector<std::string> messages_since(const sim::SimPlatform& sim, std::int64_t start) {
    std::vector<std::string> messages;
    for (const sim::Record& r : sim.find("message"))
        if (r.ms > start) messages.push_back(at_ms(r.ms - start, r.value));
    return messages;
}

}  // namespace kvel::test
