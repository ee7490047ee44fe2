#pragma once

// The control belongs to the design system; the chat input bars still include it by this path.
#include "theme/ui/top_bar_icon_button.h"
