// One value per edition, built once from a function of the edition: the
// layout tables, control names and binding plans keep theirs in one.
//
//   static const PerEdition<MainRoleNames> all(build);
//   return all[id];
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "shared/edition.h"

namespace kvel {

template <typename T>
class PerEdition {
public:
    template <typename Build>
    explicit PerEdition(Build build) : values_(build_all(build, std::make_index_sequence<kEditionCount>())) {}

    const T& operator[](EditionId id) const { return values_[edition_index(id)]; }

private:
    template <typename Build, std::size_t... I>
    static std::array<T, kEditionCount> build_all(Build& build, std::index_sequence<I...>) {
        return {build(kAllEditions[I])...};
    }

    std::array<T, kEditionCount> values_;
};

}  // namespace kvel
