/*
 * Builds the Hindustani tala card. Like the Carnatic card, each control builds a new TalaSettings
 * from the copy last given to show and passes it to onChange without keeping it. show selects the
 * tāl, renders its ṭhekā, offers the grouping choice only for a tāl with altGroups, and picks the
 * layakārī with its hint.
 */
#include "app/tala/hindustani_card.h"

#include "app/controls/labelled_field.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/toggle_switch.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

QString thekaText(const Taal& taal)
{
    // The ṭhekā is split at each '|' into vibhāgs.
    const QStringList vibhags = QString::fromStdString(taal.theka).split('|');
    QStringList parts;
    for (qsizetype i = 0; i < vibhags.size(); ++i) {
        // The i-th vibhāg takes the i-th sign. Any vibhāg beyond the list of signs gets an empty
        // bold sign; for example, three vibhāgs with two signs leave the third unsigned.
        const QString sign = i < static_cast<qsizetype>(taal.signs.size())
                                 ? QString::fromStdString(taal.signs[static_cast<std::size_t>(i)])
                                 : QString();
        // Every '.' is removed after the outer spaces are trimmed.
        QString bols = vibhags[i].trimmed().remove('.');
        // Sign and bols are escaped because the label shows rich text.
        parts << "<b>" + sign.toHtmlEscaped() + "</b> " + bols.toHtmlEscaped();
    }
    // Vibhāgs are joined by a bar drawn in a fixed grey.
    return parts.join(" <span style=\"color:#6E778A\">|</span> ");
}

HindustaniCard::HindustaniCard(const TalaSettings& settings, TalaChange onChange, QWidget* parent)
    : Card({}, parent), settings_(settings), onChange_(std::move(onChange))
{
    body()->setSpacing(16);
    taal_ = new QComboBox(this);
    taal_->setAccessibleName("Tāl");
    for (const Taal& taal : taals())
        taal_->addItem(QString::fromStdString(taal.name) + " — " + QString::number(taal.matras) + " mātrās",
                       QString::fromStdString(taal.id));
    connect(taal_, &QComboBox::activated, this, [this](int index) {
        const std::string id = taal_->itemData(index).toString().toStdString();
        change([&id](TalaSettings& next) { next.hTaal = id; });
    });
    body()->addWidget(new LabelledField("Tāl", taal_, {}, this));

    theka_ = new QLabel(this);
    theka_->setObjectName("thekaBox");
    theka_->setAccessibleName("Ṭhekā");
    theka_->setTextFormat(Qt::RichText);
    theka_->setWordWrap(true);
    body()->addWidget(new LabelledField("Ṭhekā", theka_, {}, this));

    // The options start empty; show fills them for each tāl that has an alternative grouping.
    grouping_ = new SegmentedChoice(
        {},
        [this](const std::string& value) {
            // Any value other than "alt" means the standard grouping.
            change([&value](TalaSettings& next) { next.altGrouping = value == "alt"; });
        },
        SegmentedChoice::Size::Small, this);
    grouping_->setAccessibleName("Vibhāg grouping");
    groupingField_ = new LabelledField("Vibhāg grouping", grouping_,
                                       "Claps, waves and signs stay on the same mātrās either way.", this);
    body()->addWidget(groupingField_);

    thekaVoice_ = new ToggleSwitch(
        "Tabla plays the ṭhekā", [this](bool on) { change([on](TalaSettings& next) { next.theka = on; }); }, this);
    body()->addWidget(thekaVoice_);

    layakari_ = new QComboBox(this);
    layakari_->setAccessibleName("Layakārī");
    for (const Layakari& layakari : layakaris())
        layakari_->addItem(QString::fromStdString(layakari.name), QString::fromStdString(layakari.id));
    connect(layakari_, &QComboBox::activated, this, [this](int index) {
        const std::string id = layakari_->itemData(index).toString().toStdString();
        change([&id](TalaSettings& next) { next.layakari = id; });
    });
    layakariField_ = new LabelledField("Layakārī", layakari_, {}, this);
    body()->addWidget(layakariField_);
    show(settings);
}

void HindustaniCard::change(const std::function<void(TalaSettings&)>& edit)
{
    TalaSettings next = settings_;
    edit(next);
    onChange_(next);
}

void HindustaniCard::show(const TalaSettings& settings)
{
    settings_ = settings;
    const Taal& taal = chosenTaal(settings);
    taal_->setCurrentIndex(taal_->findData(QString::fromStdString(taal.id)));
    theka_->setText(thekaText(taal));
    // The field is hidden for a tāl without altGroups, and its options are then left as they were.
    groupingField_->setVisible(taal.altGroups.has_value());
    if (taal.altGroups) {
        // The standard option's label counts the tāl's signs; four signs give "4 vibhāgs".
        grouping_->setOptions({{"standard", QString::number(taal.signs.size()) + " vibhāgs"},
                               {"alt", QString::fromStdString(taal.altGroups->label)}});
        grouping_->setValue(settings.altGrouping ? "alt" : "standard");
    }
    thekaVoice_->setOn(settings.theka);
    // findData gives -1 for an unknown stored id, and max then falls back to the first layakārī.
    const int layakari = layakari_->findData(QString::fromStdString(settings.layakari));
    layakari_->setCurrentIndex(std::max(layakari, 0));
    // The combo's items were added in the order of layakaris(), so its current index picks the
    // matching hint.
    layakariField_->setHint(
        QString::fromStdString(layakaris()[static_cast<std::size_t>(layakari_->currentIndex())].hint));
}
