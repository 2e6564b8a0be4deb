// Builds the Qt widget of one layout control: its kind, geometry, caption,
// font, colours and style. Radio buttons are grouped by the caller.
#pragma once

#include <QWidget>

#include "platform/form_layout.h"

namespace kvel {

QWidget* create_control(const ControlLayout& layout, QWidget* parent);

}  // namespace kvel
