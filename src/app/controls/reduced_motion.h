#pragma once
// Whether the desktop asks programs to keep still: GNOME's "enable-animations" off, or KDE's
// animation speed at zero, read through the desktop portal. Read once, without waiting, when
// the shell starts; until the answer comes (or on a desktop that does not say) animations run.
// Interface thread only.

class QObject;

namespace reducedMotion {

// Starts reading the desktop's setting; `owner` bounds the pending call's life.
void watch(QObject* owner);

bool asked();

} // namespace reducedMotion
