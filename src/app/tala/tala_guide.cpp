/*
 * Builds a collapsible guide card whose tables come from the rhythm data: jātis, sulādi tāḷas and
 * their combinations, cāpu tāḷas, and tāls with their parsed ṭhekās. show() stores the settings
 * but rebuilds the content only when the family changes. setNarrow() rebuilds only when the width
 * mode flips. rebuild() deletes the old content widget, makes the Carnatic or Hindustani one and
 * reapplies the open state. Each Load button copies the stored settings when clicked, applies its
 * own edit and passes the result to the change callback, so the screen, not the guide, decides
 * what happens next.
 */
#include "app/tala/tala_guide.h"

#include "app/controls/flow_layout.h"
#include "app/controls/theme.h"
#include "tala/find_row.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <numeric>

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every guide label is wrapped rich text, so callers can mix bold and coloured spans into it. The
// jāti chips turn wrapping off afterwards.
QLabel* textLabel(const QString& text, const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}

// The aṅga letters, in the light blue of the signs.
QString letters(const std::vector<Anga>& angas)
{
    // Each aṅga's enum value is cast straight to a character, so the enum's values serve as the
    // letters shown.
    QStringList list;
    for (Anga anga : angas)
        list << QString(QChar(static_cast<char>(anga)));
    return "<span style=\"color:#7CC4FF\">[" + list.join(' ') + "]</span>";
}

// For example, {4, 2, 2} joined with " + " gives "4 + 2 + 2".
QString joined(const std::vector<int>& numbers, const QString& separator)
{
    QStringList list;
    for (int number : numbers)
        list << QString::number(number);
    return list.join(separator);
}

// A table with upper-case column headings and a row of cells per entry, rows divided by
// hairlines.
class GuideTable {
public:
    // The headings fill grid row 0, and column 1 takes the spare width unless a caller changes the
    // stretch.
    GuideTable(QWidget* parent, const QStringList& headings) : parent_(parent), grid_(new QGridLayout)
    {
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setHorizontalSpacing(16);
        grid_->setVerticalSpacing(0);
        for (int column = 0; column < headings.size(); ++column) {
            auto* heading = new QLabel(headings[column].toUpper(), parent);
            heading->setObjectName("fieldLabel");
            heading->setMinimumHeight(28);
            grid_->addWidget(heading, 0, column);
        }
        grid_->setColumnStretch(1, 1);
    }
    QGridLayout* layout() const { return grid_; }
    void addRow(const std::vector<QWidget*>& cells)
    {
        // Each entry takes two grid rows: first a divider spanning the entry's cells, then the
        // cells. With the headings in row 0, the first divider lands in row 1 and its cells in row
        // 2, because rowCount() is read again after the divider is added.
        grid_->addWidget(theme::makeDivider(parent_), grid_->rowCount(), 0, 1, static_cast<int>(cells.size()));
        const int row = grid_->rowCount();
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            cells[static_cast<std::size_t>(column)]->setMinimumHeight(40);
            // The last cell, the Load button, is right-aligned; the others keep the default
            // alignment.
            grid_->addWidget(cells[static_cast<std::size_t>(column)], row, column,
                             column + 1 == static_cast<int>(cells.size()) ? Qt::AlignRight : Qt::Alignment());
        }
    }

private:
    // Parent for the dividers. The grid is not owned by this stack object; callers add layout() to
    // their own layout, which takes it over.
    QWidget* parent_;
    QGridLayout* grid_;
};

} // namespace

TalaGuide::TalaGuide(const TalaSettings& settings, TalaChange onChange, QWidget* parent)
    : Card({}, parent), settings_(settings), onChange_(std::move(onChange))
{
    header_ = new QPushButton(this);
    header_->setObjectName("guideHeader");
    header_->setCursor(Qt::PointingHandCursor);
    // setOpen() rewrites the header's arrow, title and accessible state along with showing or
    // hiding the content.
    connect(header_, &QPushButton::clicked, this, [this] { setOpen(!open_); });
    body()->addWidget(header_);
    show(settings);
}

void TalaGuide::show(const TalaSettings& settings)
{
    settings_ = settings;
    // The tables depend only on the family, so a change of tāḷa, jāti or tempo needs no rebuild.
    // The Load buttons read settings_ when clicked, so they still start from the newest settings.
    if (settings.family == family_)
        return;
    family_ = settings.family;
    rebuild();
}

void TalaGuide::setOpen(bool open)
{
    open_ = open;
    // The title follows the stored family, which is why rebuild() calls this again after each
    // family switch.
    const QString title = isHindustani(settings_) ? "How a Hindustani tāl is built" : "How a Carnatic tāḷa is built";
    header_->setText((open ? QString("⌄   ") : QString("›   ")) + title);
    header_->setAccessibleName(title);
    header_->setAccessibleDescription(open ? "open" : "closed");
    // content_ must already be built when this runs.
    content_->setVisible(open);
}

void TalaGuide::setNarrow(bool narrow)
{
    // The base card handles every call, but the content is rebuilt only when the mode actually
    // flips, because both tables change their columns with it.
    Card::setNarrow(narrow);
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
    rebuild();
}

void TalaGuide::rebuild()
{
    // Deleting the old content also removes it from the body layout, so the new content lands
    // after the header in the same place.
    delete content_;
    content_ = isHindustani(settings_) ? makeHindustani() : makeCarnatic();
    body()->addWidget(content_);
    // Reapplying the open state hides or shows the fresh content and retitles the header for its
    // family.
    setOpen(open_);
}

QPushButton* TalaGuide::loadButton(const QString& what, const std::function<void(TalaSettings&)>& edit, QWidget* parent)
{
    auto* button = new QPushButton("Load", parent);
    button->setObjectName("loadButton");
    button->setAccessibleName("Load " + what);
    button->setCursor(Qt::PointingHandCursor);
    // The edit is copied into the slot, and the settings are read at click time rather than when
    // the button is built. A Load after a tempo change therefore keeps the new tempo.
    connect(button, &QPushButton::clicked, this, [this, edit] {
        TalaSettings next = settings_;
        edit(next);
        onChange_(next);
    });
    return button;
}

QWidget* TalaGuide::makeCarnatic()
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(textLabel("A tāḷa is a cycle of beats (akṣaras) that you keep with your hand. Each cycle is "
                                "built from three kinds of piece, called aṅgas, and the screen shows the hand "
                                "action under every beat.",
                                "guideText", content));

    struct AngaText {
        Anga anga;
        const char* text;
    };
    const AngaText angaTexts[] = {
        {Anga::Laghu, "A clap 👏 followed by finger counts (1, 2, 3 …). How many beats it lasts depends on the jāti."},
        {Anga::Drutam, "Two beats: a clap 👏, then a wave 👋 of the hand."},
        {Anga::Anudrutam, "One beat: a single clap 👏."},
    };
    // The three aṅga cards sit side by side, or stack when the window is narrow.
    auto* angas = new QBoxLayout(narrow_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    angas->setSpacing(8);
    for (const AngaText& angaText : angaTexts) {
        auto* card = new QWidget(content);
        card->setObjectName("angaCard");
        card->setAttribute(Qt::WA_StyledBackground);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(12, 12, 12, 12);
        cardLayout->addWidget(textLabel("<b>" + qs(angaName(angaText.anga)) + " </b>" +
                                            "<span style=\"color:#7CC4FF\">" +
                                            QString(QChar(static_cast<char>(angaText.anga))) + "</span>",
                                        "angaTitle", card));
        cardLayout->addWidget(textLabel(QString::fromUtf8(angaText.text), "hint", card));
        cardLayout->addStretch(1);
        angas->addWidget(card, 1);
    }
    layout->addLayout(angas);

    layout->addWidget(textLabel("The five jātis set the laghu's length", "guideHeading", content));
    auto* chips = new QWidget(content);
    auto* chipLayout = new FlowLayout(chips, 8);
    for (const Jati& jati : jatis()) {
        // For example, a jāti with count 5 reads "5 (clap + 4 fingers)", since the laghu's first
        // beat is the clap.
        auto* chip = textLabel(qs(jati.name) + " <b>" + QString::number(jati.count) + "</b> (clap + " +
                                   QString::number(jati.count - 1) + " fingers)",
                               "jatiChip", chips);
        chip->setWordWrap(false);
        chipLayout->addWidget(chip);
    }
    layout->addWidget(chips);

    layout->addWidget(textLabel("The seven tāḷa families × five jātis = 35 tāḷas", "guideHeading", content));
    // On a narrow window the usual jāti stands under the aṅgas.
    GuideTable table(content,
                     narrow_ ? QStringList{"Family", "Aṅgas", ""} : QStringList{"Family", "Aṅgas", "Usual jāti", ""});
    // The combinations are listed once, outside the loop, and searched for each family.
    const std::vector<SuladiCombination> combinations = listSuladiTalas();
    for (const SuladiTala& tala : suladiTalas()) {
        QStringList names;
        for (Anga anga : tala.angas)
            names << qs(angaName(anga));
        // The beat count is taken from the combination matching this tāḷa and its default jāti. It
        // stays 0 if no combination matches.
        int aksharas = 0;
        for (const SuladiCombination& combination : combinations)
            if (combination.tala.id == tala.id && combination.jati == tala.defaultJati)
                aksharas = combination.aksharas;
        // If the default jāti is not in the table, its name is left blank and the cell reads ", N
        // beats".
        const Jati* jati = findRow(jatis(), tala.defaultJati);
        const QString angas = names.join(" + ") + " " + letters(tala.angas);
        const QString usual =
            (jati != nullptr ? qs(jati->name) : QString()) + ", " + QString::number(aksharas) + " beats";
        QWidget* load = loadButton(
            qs(tala.name),
            [id = tala.id, jatiId = tala.defaultJati](TalaSettings& next) {
                next.cTala = id;
                next.jati = jatiId;
            },
            content);
        QLabel* name = textLabel("<b>" + qs(tala.name) + "</b>", "guideCell", content);
        // On a narrow window the aṅgas and usual jāti share one cell, separated by a line break,
        // so the three cells match the three headings.
        if (narrow_)
            table.addRow({name, textLabel(angas + "<br>" + usual, "guideCell", content), load});
        else
            table.addRow({name, textLabel(angas, "guideCell", content), textLabel(usual, "guideCell", content), load});
    }
    layout->addLayout(table.layout());

    layout->addWidget(textLabel("Heard most in concerts", "guideHeading", content));
    // The Load button sits at the top left of each row, and the text takes the remaining width.
    auto addHeard = [&](const QString& text, QPushButton* load) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(load, 0, Qt::AlignTop);
        row->addWidget(textLabel(text, "guideText", content), 1);
        layout->addLayout(row);
    };
    // Ādi is loaded as Triputa in caturaśra jāti, matching the 4 + 2 + 2 that the text describes.
    addHeard("<b>Ādi</b> (Caturaśra Triputa): laghu 4 + drutam 2 + drutam 2 = 8 beats. The tāḷa of most Carnatic "
             "compositions.",
             loadButton(
                 "Ādi",
                 [](TalaSettings& next) {
                     next.cTala = "triputa";
                     next.jati = "chatusra";
                 },
                 content));
    addHeard("<b>Rūpaka</b>: drutam 2 + laghu 4 = 6 beats. The next most common.", loadButton(
                                                                                       "Rūpaka",
                                                                                       [](TalaSettings& next) {
                                                                                           next.cTala = "rupaka";
                                                                                           next.jati = "chatusra";
                                                                                       },
                                                                                       content));
    for (const ChapuTala& chapu : chapuTalas()) {
        // These two cāpu ids are left out of this list.
        if (chapu.id == "tisra-chapu" || chapu.id == "sankeerna-chapu")
            continue;
        // The beat count is the sum of the groups; for example, groups 3 and 4 give 7.
        const int beats = std::accumulate(chapu.groups.begin(), chapu.groups.end(), 0);
        addHeard("<b>" + qs(chapu.name) + "</b>: " + joined(chapu.groups, " + ") + " = " + QString::number(beats) +
                     " beats, a lilting, off-balance cycle counted with claps on each group.",
                 loadButton(
                     qs(chapu.name), [id = chapu.id](TalaSettings& next) { next.cTala = id; }, content));
    }
    layout->addWidget(textLabel("Naḍai (gati) is how many subdivisions fill each beat: 3, 4, 5, 7 or 9. Kaḷai 2 "
                                "gives every beat two counts. The mridangam plays the solkattu of the chosen naḍai.",
                                "guideFootnote", content));
    return content;
}

QWidget* TalaGuide::makeHindustani()
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(16);
    const std::pair<const char*, const char*> terms[] = {
        {"Mātrā", "One beat of the cycle."},
        {"Vibhāg", "A section of the cycle; the screen draws a divider between vibhāgs."},
        {"Sam (X)", "The first and strongest beat, where phrases land. Played with the strongest accent."},
        {"Tālī (2, 3, 4 …)", "A clapped, stressed vibhāg 👏, numbered in order."},
        {"Khālī (0)", "An 'empty' vibhāg marked with a wave 👋, lighter on the tabla."},
        {"Ṭhekā", "The basic bols that define the tāl, played here on a tabla tuned to your Sa."},
        {"Laya", "The tempo: vilambit (slow), madhya (medium), drut (fast)."},
    };
    auto* termGrid = new QGridLayout;
    termGrid->setHorizontalSpacing(16);
    termGrid->setVerticalSpacing(6);
    int row = 0;
    // Terms are in bold, top-aligned in the left column, and their meanings wrap in the stretching
    // right column.
    for (const auto& [term, meaning] : terms) {
        termGrid->addWidget(textLabel("<b>" + QString::fromUtf8(term) + "</b>", "guideText", content), row, 0,
                            Qt::AlignTop);
        termGrid->addWidget(textLabel(QString::fromUtf8(meaning), "guideText", content), row, 1);
        ++row;
    }
    termGrid->setColumnStretch(1, 1);
    layout->addLayout(termGrid);

    // Six columns do not fit a narrow window: there a tāl's mātrās, vibhāgs and signs stand under
    // its name.
    GuideTable table(content, narrow_ ? QStringList{"Tāl", "Heard in", ""}
                                      : QStringList{"Tāl", "Mātrās", "Vibhāgs", "Signs", "Heard in", ""});
    for (const Taal& taal : taals()) {
        std::vector<int> sizes;
        // The vibhāg sizes are counted from the parsed ṭhekā; for example, four vibhāgs of 4 bols
        // read "4+4+4+4".
        for (const Vibhag& vibhag : parseTheka(taal.theka))
            sizes.push_back(static_cast<int>(vibhag.size()));
        QString vibhags = joined(sizes, "+");
        // A tāl with another grouping shows both, joined by "or".
        if (taal.altGroups)
            vibhags += " or " + joined(taal.altGroups->groups, "+");
        QStringList signList;
        for (const std::string& sign : taal.signs)
            signList << qs(sign);
        const QString name = "<b>" + qs(taal.name) + "</b>";
        const QString signs = "<span style=\"color:#7CC4FF\">" + signList.join(' ') + "</span>";
        QWidget* load = loadButton(
            qs(taal.name), [id = taal.id](TalaSettings& next) { next.hTaal = id; }, content);
        QLabel* heardIn = textLabel(qs(taal.laya), "guideCell", content);
        // On a narrow window the mātrās, vibhāgs and signs go under the name in one cell, leaving
        // three cells for three headings.
        if (narrow_)
            table.addRow(
                {textLabel(name + "<br>" + QString::number(taal.matras) + " mātrās · " + vibhags + "<br>" + signs,
                           "guideCell", content),
                 heardIn, load});
        else
            table.addRow(
                {textLabel(name, "guideCell", content), textLabel(QString::number(taal.matras), "guideCell", content),
                 textLabel(vibhags, "guideCell", content), textLabel(signs, "guideCell", content), heardIn, load});
    }
    // In the wide table the stretch GuideTable put on column 1 moves to the "Heard in" column.
    if (!narrow_) {
        table.layout()->setColumnStretch(1, 0);
        table.layout()->setColumnStretch(4, 1);
    }
    layout->addLayout(table.layout());
    layout->addWidget(textLabel("Rūpak begins on khālī, so its sam is shown with a wave. Layakārī plays the ṭhekā "
                                "faster or slower against the mātrās: dugun is twice as fast, āḍ is 3 bols in 2 "
                                "mātrās.",
                                "guideFootnote", content));
    return content;
}
