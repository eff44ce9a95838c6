#include "game/ui/common_on_screen_control.h"

// The type carries nothing; this file keeps the one-pair-per-component layout.
