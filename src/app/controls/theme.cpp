/*
 * Holds the interface's style sheet as one fixed string, plus a few helpers that fit widgets to
 * it. The sheet picks widgets by object name and by true/false dynamic properties such as
 * selected, narrow, inTune or sounding. makeDivider and makeFieldLabel give a widget the object
 * name its rule expects. setSelected and setStyleFlag change a property and restyle the widget so
 * the matching rule applies. The hex colours in the sheet repeat those declared as QColor
 * constants in the theme header, so changing one does not change the other.
 */
#include "app/controls/theme.h"

#include <QLabel>
#include <QString>
#include <QStyle>

// The text never varies. Set on the application or a top-level widget, it cascades to every
// descendant, which the rules below need since they name widgets from all screens.
QString theme::styleSheet()
{
    // A widget's look changes only through its object name or a flag set with setStyleFlag. ID
    // selectors outrank the plain QPushButton, QLineEdit and QComboBox rules further down, so
    // named widgets keep their own sizes and colours. Where a state draws a 2 px border, padding
    // shrinks to keep the size: #segment goes from 12 px to 10 px on focus, #segmentSmall from 10
    // to 8, and the focused slider handle from 18 px to 14 px plus 2 px of border on each side.
    return QStringLiteral(R"(
QWidget { color: #F4F6FA; font-size: 14px; }
QDialog { background: #0E1422; }
QDialog QPushButton { min-width: 72px; min-height: 30px; }
QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
QToolTip { color: #F4F6FA; background: #151B28; border: 1px solid rgba(255,255,255,0.15); padding: 4px 6px; }

#header { background: rgba(7,10,16,0.72); border-bottom: 1px solid rgba(255,255,255,0.06); }
#productName { font-size: 18px; font-weight: 700; }
#tab { background: transparent; border: 1px solid transparent; border-radius: 10px; padding: 0 12px;
       min-height: 34px; color: #C3CAD6; }
#tab:hover { background: rgba(255,255,255,0.05); }
#tab[selected="true"] { background: rgba(242,193,78,0.12); border-color: rgba(242,193,78,0.35); color: #F2C14E; }
#headerStop { background: #F2C14E; color: #1A1405; border: none; border-radius: 10px; padding: 0 14px;
              min-height: 34px; font-weight: 600; }
#bottomBar { background: rgba(9,12,19,0.94); border-top: 1px solid rgba(255,255,255,0.08); }
#footer { color: #6E778A; font-size: 12px; }

#barCell { background: transparent; border: none; }
#tempoFigures { font-size: 88px; font-weight: 600; }
#tempoFigures[narrow="true"] { font-size: 72px; }
#tempoStep { font-size: 16px; font-weight: 600; }
#noteLine { font-size: 16px; color: #C3CAD6; }
#beatLine { font-size: 13px; color: #8C96AA; }
#marking { font-style: italic; font-size: 13px; min-height: 26px; max-height: 26px; border-radius: 13px;
           padding: 0 12px; color: #C3CAD6; }
#marking[selected="true"] { color: #1A1405; font-weight: 600; }
#bigAction { font-size: 15px; font-weight: 600; }
#slash { font-size: 20px; color: #8C96AA; }
#gridHint { color: #8C96AA; font-size: 13px; }
#talaHeading { font-size: 28px; font-weight: 600; }
#talaHeading[narrow="true"] { font-size: 24px; }
#talaSummary { color: #C3CAD6; }
#syllable { font-size: 112px; font-weight: 600; }
#syllable[narrow="true"] { font-size: 88px; }
#syllable[placeholder="true"] { font-size: 14px; font-weight: 400; color: #6E778A; }
#talaUnitLine { color: #C3CAD6; }
#preset { font-size: 13px; min-height: 26px; max-height: 26px; border-radius: 13px; padding: 0 12px; color: #C3CAD6; }
#guideHeader { background: transparent; border: none; text-align: left; padding: 0; font-size: 16px; font-weight: 600; }
#guideText { color: #C3CAD6; }
#guideHeading { font-weight: 600; }
#guideFootnote { color: #8C96AA; font-size: 12px; }
#angaCard { background: rgba(255,255,255,0.03); border: 1px solid rgba(255,255,255,0.08); border-radius: 10px; }
#jatiChip { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.10); border-radius: 13px;
            padding: 3px 10px; font-size: 13px; }
#loadButton { min-height: 26px; max-height: 26px; padding: 0 10px; font-size: 12px; font-weight: 600; }
#thekaBox { background: rgba(0,0,0,0.18); border: 1px solid rgba(255,255,255,0.08); border-radius: 10px; padding: 8px 10px; }
#syllableButton { min-height: 26px; max-height: 26px; min-width: 44px; padding: 0 8px; font-size: 13px; }
#nudgeLabel { font-size: 13px; }
QPushButton#sound { text-align: left; padding: 0; min-height: 64px; }
#soundName { font-weight: 600; font-size: 13px; background: transparent; }
#soundHint { font-size: 12px; color: #8C96AA; background: transparent; }
QPushButton#sound[selected="true"] #soundName, QPushButton#sound[selected="true"] #soundHint { color: #1A1405; }
#stripStatus { font-size: 16px; color: #C3CAD6; }
#stripStatus[countIn="true"] { color: #7CC4FF; font-weight: 600; }
#stripSection { font-size: 28px; font-weight: 700; }
#stripBar, #stripTempo { font-size: 18px; color: #C3CAD6; }
#silentTag { font-size: 16px; font-weight: 600; color: #7CC4FF; }
QPushButton#danger, QPushButton[danger="true"] { color: #EF4444; }
#setPosition { font-size: 44px; font-weight: 700; }
#setPosition[narrow="true"] { font-size: 36px; }
#setSong { font-size: 30px; font-weight: 700; }
#setSong[narrow="true"] { font-size: 24px; }
#songStep { font-size: 18px; min-width: 44px; min-height: 44px; padding: 0; }
#songNotes { color: #C3CAD6; font-size: 15px; }
#setlistSummary { color: #C3CAD6; }
#setlistRow { background: rgba(255,255,255,0.025); border: 1px solid transparent; border-radius: 10px; }
#setlistRow[selected="true"] { background: rgba(242,193,78,0.12); border-color: rgba(242,193,78,0.35); }
#rowNumber { color: #8C96AA; font-weight: 600; min-width: 18px; }
#rowName { font-weight: 600; }
#rowDetail { color: #8C96AA; font-size: 12px; }
#rowButton { min-width: 32px; max-width: 32px; padding: 0; }
#rowButton:disabled, #songStep:disabled { color: #46526E; background: transparent; }
#listenButton { min-height: 34px; font-weight: 600; }
#listenButton[accent="true"] { background: #F2C14E; color: #1A1405; border-color: #F2C14E; }
#listenButton[accent="true"]:focus { border: 2px solid #F4F6FA; }
#errorPanel { color: #EF4444; background: rgba(239,68,68,0.10); border: 1px solid rgba(239,68,68,0.30);
              border-radius: 10px; padding: 8px 12px; }
#noteName, #chordName { font-size: 96px; font-weight: 600; }
#noteName[narrow="true"], #chordName[narrow="true"] { font-size: 80px; }
#noteOctave { font-size: 40px; color: #8C96AA; }
#noteOctave[narrow="true"] { font-size: 32px; }
#centsLine { font-size: 20px; font-weight: 600; color: #C3CAD6; }
#centsLine[inTune="true"] { color: #22C55E; }
#toString, #orLabel { font-size: 13px; color: #8C96AA; }
#frequency, #chordType, #strikeDetail { font-size: 16px; color: #C3CAD6; }
#svaraLine { font-size: 14px; color: #7CC4FF; }
/* A 2 px state border takes the place of 1 px of padding, so that a button keeps its size and
   a highlighted string or sound does not push the page below it down. */
#stringButton { padding: 1px; min-height: 54px; max-height: 54px; }
#stringButton[nearest="true"] { border: 2px solid #F2C14E; padding: 0; }
#stringButton[inTune="true"] { border: 2px solid #22C55E; padding: 0; background: rgba(34,197,94,0.12); }
#stringButton[sounding="true"] { border: 2px solid #7CC4FF; padding: 0; }
#stringNote { font-size: 16px; font-weight: 600; background: transparent; }
#stringHz { font-size: 12px; color: #8C96AA; background: transparent; }
#chordChip, #classChip, #strikeChip { background: rgba(255,255,255,0.05); border: 1px solid rgba(255,255,255,0.10);
                                      border-radius: 8px; color: #C3CAD6; font-weight: 600; }
#chordChip { font-size: 12px; min-height: 22px; max-height: 22px; padding: 0 8px; border-radius: 6px; }
#classChip[active="true"] { background: #F2C14E; border-color: #F2C14E; color: #1A1405; }
#strikeSvara { font-size: 80px; font-weight: 600; }
#strikeSvara[narrow="true"] { font-size: 64px; }
#strikesHeading { font-size: 13px; font-weight: 600; color: #C3CAD6; }
#strikeChip { font-size: 12px; padding: 0 8px; }
#strikeChip[even="true"] { background: rgba(34,197,94,0.14); border-color: rgba(34,197,94,0.55); color: #86EFAC; }
#a4Preset, #smallButton { min-height: 24px; max-height: 24px; padding: 1px 8px; font-size: 11px; font-weight: 600; }
#a4Preset[current="true"] { border: 2px solid #F2C14E; padding: 0 7px; }
#smallButton[sounding="true"] { border: 2px solid #7CC4FF; padding: 0 7px; }

#card { background: rgba(255,255,255,0.035); border: 1px solid rgba(255,255,255,0.075); border-radius: 16px; }
#cardTitle { font-size: 16px; font-weight: 600; }
#fieldLabel { color: #8C96AA; font-size: 11px; font-weight: 600; }
#hint { color: #8C96AA; font-size: 12px; }
#note { color: #6E778A; font-size: 12px; }
#divider { background: rgba(255,255,255,0.07); max-height: 1px; min-height: 1px; }
QPushButton#songRow { text-align: left; padding: 0; min-height: 52px; }
#songRowName { font-weight: 600; background: transparent; }
#songRowSummary { font-size: 12px; color: #8C96AA; background: transparent; }
QPushButton#songRow[selected="true"] #songRowName, QPushButton#songRow[selected="true"] #songRowSummary { color: #1A1405; }
#songName { font-size: 18px; font-weight: 600; }
#songDuration { font-size: 18px; color: #C3CAD6; }
#sectionBlock { background: rgba(255,255,255,0.025); border: 1px solid rgba(255,255,255,0.07); border-radius: 12px; }
#sectionBlock[selected="true"] { border-color: rgba(242,193,78,0.6); background: rgba(242,193,78,0.06); }
#sectionNumber { color: #8C96AA; font-weight: 600; }
#sectionWord { color: #C3CAD6; }
#loops { color: #F2C14E; font-style: italic; font-weight: 600; }
QPushButton#sectionAction { min-width: 30px; padding: 0 7px; }

QPushButton { background: rgba(255,255,255,0.05); border: 1px solid rgba(255,255,255,0.10);
              border-radius: 10px; padding: 0 12px; min-height: 30px; color: #F4F6FA; }
QPushButton:hover { background: rgba(255,255,255,0.09); }
QPushButton:pressed { background: rgba(255,255,255,0.13); }
QPushButton:focus { border-color: rgba(242,193,78,0.7); }
QPushButton[selected="true"] { background: #F2C14E; color: #1A1405; border-color: #F2C14E; }

#choiceTray { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.09); border-radius: 10px; }
#segment, #segmentSmall { background: transparent; border: none; border-radius: 7px; min-height: 28px;
                          max-height: 28px; padding: 0 12px; color: #C3CAD6; }
#segmentSmall { padding: 0 10px; }
#segment:hover, #segmentSmall:hover { background: rgba(255,255,255,0.06); }
#segment[selected="true"], #segmentSmall[selected="true"] { background: #F2C14E; color: #1A1405; font-weight: 600; }
#segment:focus, #segmentSmall:focus { border: 2px solid #F4F6FA; padding: 0 10px; }
#segmentSmall:focus { padding: 0 8px; }

#stepper { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.10); border-radius: 10px; }
#stepperButton { background: transparent; border: none; min-width: 34px; min-height: 34px; max-height: 34px;
                 font-size: 16px; color: #F4F6FA; }
#stepperButton:hover { background: rgba(255,255,255,0.07); border-radius: 9px; }
#stepperButton:focus { border: 2px solid rgba(242,193,78,0.7); border-radius: 9px; }
#stepperField { background: transparent; border: none; border-left: 1px solid rgba(255,255,255,0.10);
                border-right: 1px solid rgba(255,255,255,0.10); border-radius: 0; min-height: 34px; font-weight: 600; }

QLineEdit { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.10); border-radius: 10px;
            min-height: 34px; padding: 0 10px; selection-background-color: #F2C14E; selection-color: #1A1405; }
QLineEdit:focus { border-color: rgba(242,193,78,0.7); }
QPlainTextEdit { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.10); border-radius: 10px;
                 padding: 4px 6px; color: #F4F6FA; selection-background-color: #F2C14E; selection-color: #1A1405; }
QPlainTextEdit:focus { border-color: rgba(242,193,78,0.7); }
QComboBox { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.10); border-radius: 10px;
            min-height: 34px; padding: 0 12px; }
QComboBox:focus { border-color: rgba(242,193,78,0.7); }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox::down-arrow { image: url(:/theme/chevron_down.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView { background: #151B28; border: 1px solid rgba(255,255,255,0.12);
                              selection-background-color: rgba(242,193,78,0.25); outline: none; }

QSlider { min-height: 22px; }
QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,0.12); border-radius: 2px; }
QSlider::sub-page:horizontal { background: #D4D4D8; border-radius: 2px; }
QSlider::handle:horizontal { background: #F4F6FA; width: 18px; height: 18px; margin: -7px 0; border-radius: 9px; }
QSlider::handle:horizontal:focus { background: #FFFFFF; border: 2px solid #F2C14E; width: 14px; height: 14px; }
#sliderLabel { color: #C3CAD6; }
#sliderValue { font-weight: 600; }

QScrollArea, QScrollArea > QWidget > QWidget#page { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: rgba(255,255,255,0.16); border-radius: 4px; min-height: 40px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: rgba(255,255,255,0.16); border-radius: 4px; min-width: 40px; margin: 2px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)");
}

// Amber fill is keyed on this property in several rules, e.g. QPushButton[selected="true"],
// #segment[selected="true"] and #setlistRow[selected="true"].
void theme::setSelected(QWidget* widget, bool selected)
{
    // Uses the same change check and restyle as every other flag.
    setStyleFlag(widget, "selected", selected);
}

// Qt matches property selectors only while polishing a widget, so changing the property alone
// would leave the old look on screen.
void theme::setStyleFlag(QWidget* widget, const char* property, bool on)
{
    // An unset property reads as false, so clearing a flag that was never set does nothing. An
    // unchanged value skips the costly restyle.
    if (widget->property(property).toBool() == on)
        return;
    // The bool is stored as a dynamic property, which the sheet compares against "true".
    widget->setProperty(property, on);
    // Unpolish then polish re-applies the sheet to this widget alone, so the selector is matched
    // again against the new value.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// The divider has no content; its look comes wholly from the #divider rule. Equal min-height and
// max-height fix it at 1 px, and its width comes from the layout it is put in.
QWidget* theme::makeDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName("divider");
    // Without this attribute a plain QWidget paints no style-sheet background, and the line would
    // not show.
    line->setAttribute(Qt::WA_StyledBackground);
    // The caller still has to add the line to a layout; it is only parented here.
    return line;
}

void theme::makeFieldLabel(QLabel* label)
{
    // This name links the label to the #fieldLabel rule: muted colour, 11 px, weight 600.
    label->setObjectName("fieldLabel");
    // font() returns a copy, so the changes below take effect only when it is set back.
    QFont font = label->font();
    // Adds 0.9 px between letters, a fixed amount rather than a percentage of the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    // Capitals are applied when drawing. The label's text() keeps the case it was given.
    font.setCapitalization(QFont::AllUppercase);
    label->setFont(font);
}
