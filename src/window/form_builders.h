// Builders of the five forms of an edition. form_layout() calls each once
// and keeps the result.
#pragma once

#include "window/form_layouts.h"

namespace kvel {

FormLayout build_main_layout(EditionId edition);
FormLayout build_about_layout(EditionId edition);    // FORM2
FormLayout build_name_id_layout(EditionId edition);  // FORM3
FormLayout build_setup_layout(EditionId edition);    // FORM4
FormLayout build_help_layout(EditionId edition);     // FORM5

// The dialogs' frame: the platform's fixed-pitch form font, silver, and in
// version 1.21b a system menu with a close box.
FormLayout dialog_form(EditionId edition, const char* name, const char* caption, int x, int y,
                       int w, int h);

}  // namespace kvel
