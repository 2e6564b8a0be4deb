// The layout tables: the five forms of every edition, built once.
#pragma once

#include "platform/form_layout.h"
#include "shared/edition.h"

namespace kvel {

// The five forms of an edition, by FormId.
const FormLayout& form_layout(EditionId edition, FormId form);

}  // namespace kvel
