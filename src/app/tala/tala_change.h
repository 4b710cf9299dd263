#pragma once
// How the Tala screen's cards hand a changed settings record to the screen, which stores it,
// rebuilds the rhythm and shows the new record on every card.

#include <functional>

#include "tala/tala_settings.h"

using TalaChange = std::function<void(const TalaSettings&)>;
