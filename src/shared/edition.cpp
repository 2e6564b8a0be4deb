/*
 * Keeps one fixed row of parameters per edition and looks rows up by id or by program name. The
 * rows are listed in EditionId order, but both lookups search them in turn, so nothing here
 * depends on that order.
 */
#include "shared/edition.h"

#include <array>

namespace kvel {

namespace {

constexpr std::array<Edition, kEditionCount> kEditions{{
    {EditionId::E131_24c, "kvel000-131-24c", Version::V131b, 24, 5000, true,
     "Korvik Vimo Ver1.31b (24-ID)", "kvel119.dat"},
    {EditionId::E131_24, "kvel000-131-24", Version::V131b, 24, 5000, false,
     "Korvik Vimo Ver1.31b (24-ID)", "kvel119.dat"},
    {EditionId::E131_12, "kvel000-131-12", Version::V131b, 12, 5000, false,
     "Korvik Vimo Ver1.31b (12-ID)", "kvel119.dat"},
    {EditionId::E121_12, "kvel000-121-12", Version::V121b, 12, 999, false,
     "Korvik Vimo Ver1.21b (12-ID)", "kvel119.dat"},
    {EditionId::E121_10, "kvel000-121-10", Version::V121b, 10, 999, false,
     "Korvik Vimo Ver1.21b (10-ID)", "kvel119.dat"},
    {EditionId::E121_8, "kvel000-121-8", Version::V121b, 8, 999, false,
     "Korvik Vimo Ver1.21b (8-ID)", "KVEL119.dat"},
}};

}  // namespace

const Edition& edition(EditionId id) {
    for (const Edition& e : kEditions)
        if (e.id == id) return e;
    // An id without a row gets the first row rather than failing.
    return kEditions[0];
}

// Names must match byte for byte, letter case included; an unknown name gives nullptr.
const Edition* edition_by_name(std::string_view program_name) {
    for (const Edition& e : kEditions)
        if (e.program_name == program_name) return &e;
    return nullptr;
}

}  // namespace kvel
