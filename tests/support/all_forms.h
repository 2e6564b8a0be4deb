// The five forms of every edition: the main window and its four dialogs.
#pragma once

#include "platform/form_layout.h"

namespace kvel::test {

inline constexpr FormId kAllForms[] = {FormId::MainForm, FormId::Form2, FormId::Form3, FormId::Form4,
                                       FormId::Form5};

}  // namespace kvel::test
