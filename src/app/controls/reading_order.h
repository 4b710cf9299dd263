#pragma once
// Tab goes through a screen as it reads: region by region (a column, then the next), and in
// each from top to bottom, a row at a time from left to right, a card read whole before the
// card beside it. Controls made or moved after the screen was built would otherwise come last.
// Interface thread only.

#include <vector>

class QWidget;

// Chains the focusable, visible controls inside `regions`, in reading order, the disabled ones
// too.
void setTabOrderAsRead(const std::vector<QWidget*>& regions);
