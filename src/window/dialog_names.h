// Control names of the Setup and Name/ID forms per version: the layouts,
// the bindings and the dialogs' control references all read them here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shared/edition.h"

namespace kvel {

struct NameIdRowNames {
    std::string label, name_edit, id_edit;
};

struct NameIdFormNames {
    std::string ok, all_clear, cancel;  // in creation order
    std::string rx_label;               // "ComPort ID Check"
    std::string rx_display;             // the received-ID box
    std::vector<NameIdRowNames> rows;   // one per dialog row
};

struct SetupFormNames {
    std::string ok, cancel;
    std::array<std::string, 3> edit;  // race time, low limit, port
    std::array<std::string, 6> text;  // "RaceTime" "LowLimit" "ComPort" "min" "sec" "port"
};

const NameIdFormNames& name_id_form_names(EditionId edition);
const SetupFormNames& setup_form_names(EditionId edition);

}  // namespace kvel
