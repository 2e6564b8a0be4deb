// The command lines of the benchmark programs: where the program they
// measure was built, and their options one by one.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kvel::bench {

// The running benchmark's own file.
inline std::filesystem::path own_file() { return std::filesystem::canonical("/proc/self/exe"); }

// kvel000-131-24c of the build the benchmark (build/bench/<folder>/...) is part of.
inline std::string built_program() {
    return (own_file().parent_path().parent_path().parent_path() / "src/app/kvel000-131-24c").string();
}

class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
    // Moves to the next option; false after the last.
    bool next() { return ++at_ < argc_; }
    std::string option() const { return argv_[at_]; }
    // The option's value, the argument after it; throws without one.
    std::string value() {
        if (at_ + 1 >= argc_) throw std::invalid_argument(option() + " needs a value");
        return argv_[++at_];
    }

private:
    int argc_;
    char** argv_;
    int at_ = 0;
};

}  // namespace kvel::bench
