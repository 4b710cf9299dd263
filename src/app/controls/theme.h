#pragma once
// The colours, sizes and breakpoints of the dark interface, shared by the shell, the controls
// and the screens.

#include <QColor>

namespace theme {

// Amber marks only the selected option, the current beat or dot, switches that are on, the
// start button and the beat flash.
inline const QColor accent{0xF2, 0xC1, 0x4E};
inline const QColor onAccent{0x1A, 0x14, 0x05};  // text on amber
inline const QColor lightBlue{0x7C, 0xC4, 0xFF}; // count-in and "silent" notices
inline const QColor red{0xEF, 0x44, 0x44};       // delete buttons and error texts

inline const QColor background{0x07, 0x0A, 0x10};
inline const QColor gradientStart{0x0B, 0x12, 0x20};
inline const QColor gradientEnd{0x13, 0x10, 0x1C};

inline const QColor text{0xF4, 0xF6, 0xFA};
inline const QColor secondaryText{0xC3, 0xCA, 0xD6};
inline const QColor mutedText{0x8C, 0x96, 0xAA};
inline const QColor faintText{0x6E, 0x77, 0x8A};

inline const QColor strongBeat{0xD4, 0xD4, 0xD8}; // accent-3 beats and loud dots
inline const QColor slate{0x46, 0x52, 0x6E};      // the other beats and dots

inline const QColor cardFill{255, 255, 255, 9};    // white at 3.5 %
inline const QColor cardBorder{255, 255, 255, 19}; // white at 7.5 %
inline const QColor controlFill{255, 255, 255, 15};
inline const QColor controlBorder{255, 255, 255, 26};

inline constexpr int wideWidth = 768;       // tabs in the header from here on, else the bottom bar
inline constexpr int twoColumnWidth = 1024; // screens with a side column from here on
inline constexpr int contentWidth = 1152;   // 72 times the base text size of 16 px

inline constexpr int controlRadius = 10;
inline constexpr int cardRadius = 16;
inline constexpr int controlHeight = 36;

} // namespace theme

class QString;
class QLabel;
class QWidget;

namespace theme {

// The style sheet of the whole interface.
QString styleSheet();

// Small upper-case field labels: 11 px semibold with a little tracking.
void makeFieldLabel(QLabel* label);

// A thin line between the parts of a card.
QWidget* makeDivider(QWidget* parent);

// Sets the "selected" property that the style sheet fills with amber, and restyles the widget.
void setSelected(QWidget* widget, bool selected);
// Sets a true/false property the style sheet draws by, and restyles the widget when it changed.
void setStyleFlag(QWidget* widget, const char* property, bool on);

} // namespace theme
