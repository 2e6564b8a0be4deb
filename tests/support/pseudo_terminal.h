// A pseudo-terminal pair for serial-port tests: the test holds the master
// end (the "receiver"), the port under test opens the slave's path.
#pragma once

#include <string>
#include <string_view>

namespace kvel::test {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slave_path() const { return slave_path_; }

    // The receiver's side.
    void send(std::string_view bytes);
    // Up to n bytes, waiting at most timeout_ms for each.
    std::string receive(std::size_t n, int timeout_ms = 1000);
    // Hangs the line up for every slave opener.
    void close_master();

    // The test keeps one raw slave descriptor open so that bytes sent before
    // the port opens are already in the slave's input; this waits for them.
    void wait_until_slave_sees_input();
    // Leaves the port's descriptor as the only slave one.
    void close_own_slave();

    // Stops and restarts the slave's output (tcflow), as a receiver or an
    // adapter that holds its input: the port's writes then take no bytes.
    // Needs the test's own slave descriptor.
    void stop_output();
    void restart_output();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

}  // namespace kvel::test
