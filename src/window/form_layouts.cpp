#include <array>

#include "window/form_builders.h"

namespace kvel {

namespace {

using EditionForms = std::array<FormLayout, kFormCount>;

EditionForms build_forms(EditionId id) {
    // In FormId order: MAINFORM, FORM2 to FORM5.
    return {build_main_layout(id), build_about_layout(id), build_name_id_layout(id),
            build_setup_layout(id), build_help_layout(id)};
}

}  // namespace

const FormLayout& form_layout(EditionId id, FormId form) {
    static const std::array<EditionForms, 6> all = {
        build_forms(EditionId::E131_24c), build_forms(EditionId::E131_24),
        build_forms(EditionId::E131_12),  build_forms(EditionId::E121_12),
        build_forms(EditionId::E121_10),  build_forms(EditionId::E121_8)};
    return all[static_cast<std::size_t>(id)][static_cast<std::size_t>(form)];
}

}  // namespace kvel
