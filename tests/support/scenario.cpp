#include "support/scenario.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kvel::test {

namespace {

std::filesystem::path make_temporary_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvel_scenario_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary working directory");
    return pattern;
}

}  // namespace

Scenario::Scenario(EditionId id) : edition(kvel::edition(id)), dir_(make_temporary_directory()) {
    sim.set_working_directory(dir_);
}

Scenario::~Scenario() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void Scenario::write_settings(std::string_view bytes) { write_file(edition.settings_file, bytes); }

void Scenario::write_file(std::string_view name, std::string_view bytes) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

bool Scenario::has_file(std::string_view name) const { return std::filesystem::exists(dir_ / name); }

std::string Scenario::file(std::string_view name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    if (!in) throw std::runtime_error("no file " + std::string(name) + " in the working directory");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::int64_t Scenario::ms(double seconds) const {
    return sim.start_ms() + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

}  // namespace kvel::test
