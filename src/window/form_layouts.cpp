/*
 * Keeps every edition's five form layouts in an array that is built once per edition by the form
 * builders. form_layout turns the FormId into an index, so the FormId values have to run in the
 * same order as build_forms fills the array.
 */
#include "window/form_layouts.h"

#include <array>

#include "shared/per_edition.h"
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
    static const PerEdition<EditionForms> all(build_forms);
    return all[id][static_cast<std::size_t>(form)];
}

}  // namespace kvel
