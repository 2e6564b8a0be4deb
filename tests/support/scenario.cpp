/*
 * Implements Scenario's file access over its temporary folder and the conversion of seconds to
 * virtual time. The constructor points the simulated platform at that folder, so the program's
 * files land there.
 */
#include "support/scenario.h"

#include <cmath>
#include <stdexcept>

namespace kvel::test {

Scenario::Scenario(EditionId id) : edition(kvel::edition(id)) { sim.set_working_directory(folder_.path()); }

Scenario::~Scenario() = default;

void Scenario::write_settings(std::string_view bytes) { write_file(edition.settings_file, bytes); }

void Scenario::write_file(std::string_view name, std::string_view bytes) { folder_.write(name, bytes); }

bool Scenario::has_file(std::string_view name) const { return folder_.has(name); }

std::string Scenario::file(std::string_view name) const {
    // Throwing lets a test tell a missing file apart from an empty one.
    if (!folder_.has(name)) throw std::runtime_error("no file " + std::string(name) + " in the working directory");
    return folder_.read(name);
}

std::int64_t Scenario::ms(double seconds) const {
    // Rounds to the nearest millisecond: ms(1.0) is start_ms() + 1000, and ms(2.0005) adds 2001.
    return sim.start_ms() + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

}  // namespace kvel::test
