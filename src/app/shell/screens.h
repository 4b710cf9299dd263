#pragma once
// How each screen is made. A screen exists only while shown: the shell makes it afresh from
// the shared state each time its tab is chosen. Interface thread only.

#include "app/context/screen_id.h"

class AppContext;
class Screen;

// A new screen for `id`; nothing for a screen not yet built (the main area stays empty).
Screen* makeScreen(ScreenId id, AppContext& context);
