// A program on the simulated platform with its timing link, for the link
// tests.
#pragma once

#include <string>

#include "link/serial_link.h"
#include "support/sim_program.h"

namespace kvel::test {

struct LinkRig : SimProgram {
    // com_port 3 (COM3, device digit 2) is configured and opened unless the
    // test asks for another port.
    explicit LinkRig(float com_port = 3, EditionId edition_id = EditionId::E131_24c)
        : SimProgram(edition_id) {
        prog.opt.com_port = com_port;
        open_serial_port(prog);
    }

    // The serial record kinds since a record index, as "open close ...".
    std::string serial_records_since(std::size_t first) const {
        std::string kinds;
        for (std::size_t i = first; i < sim.records.size(); ++i) {
            const std::string& what = sim.records[i].what;
            if (what != "serial_open" && what != "serial_close") continue;
            if (!kinds.empty()) kinds += ' ';
            kinds += what == "serial_open" ? "open" : "close";
        }
        return kinds;
    }
};

}  // namespace kvel::test
