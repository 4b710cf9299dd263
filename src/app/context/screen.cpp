/*
 * Gives screens a default key handler that declines every key.
 */
#include "app/context/screen.h"

bool Screen::takeKey(const QKeyEvent&)
{
    return false;
}
