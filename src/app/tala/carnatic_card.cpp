/*
 * Builds the Carnatic tala card and turns each control into a whole new TalaSettings for the
 * onChange callback. Every control goes through change, which copies the settings last given to
 * show, applies one edit and passes the copy on. The card does not keep that result, so its
 * controls change only when show is called again. show selects the tāḷam, hides jāti, naḍai and
 * kaḷai when a chāpu tāḷa is chosen, and fills the fields' hints.
 */
#include "app/tala/carnatic_card.h"

#include "app/controls/labelled_field.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/theme.h"
#include "app/controls/toggle_switch.h"
#include "tala/find_row.h"

#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Each anga's value, cast to char, becomes one letter; the letters are joined with spaces.
QString angaLetters(const SuladiTala& tala)
{
    QStringList letters;
    for (Anga anga : tala.angas)
        letters << QString(QChar(static_cast<char>(anga)));
    return letters.join(' ');
}

// The group sizes are joined with plus signs; for example, groups {3, 4} give "3+4".
QString chapuGroups(const ChapuTala& chapu)
{
    QStringList groups;
    for (int group : chapu.groups)
        groups << QString::number(group);
    return groups.join('+');
}

// A heading inside the drop-down that cannot be chosen.
void addGroupHeading(QComboBox* box, const QString& text)
{
    box->addItem(text);
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    QStandardItem* item = model->item(box->count() - 1);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
}

} // namespace

CarnaticCard::CarnaticCard(const TalaSettings& settings, TalaChange onChange, QWidget* parent)
    : Card({}, parent), settings_(settings), onChange_(std::move(onChange))
{
    body()->setSpacing(16);
    tala_ = new QComboBox(this);
    tala_->setAccessibleName("Tāḷam");
    addGroupHeading(tala_, "Sūḷādi sapta tāḷas");
    for (const SuladiTala& tala : suladiTalas())
        tala_->addItem(QString::fromStdString(tala.name) + " (" + angaLetters(tala) + ")",
                       QString::fromStdString(tala.id));
    addGroupHeading(tala_, "Chāpu tāḷas");
    for (const ChapuTala& chapu : chapuTalas())
        tala_->addItem(QString::fromStdString(chapu.name) + " (" + chapuGroups(chapu) + ")",
                       QString::fromStdString(chapu.id));
    // activated fires only on a user's choice, not on the setCurrentIndex in show, so a refresh is
    // not echoed back as a change.
    connect(tala_, &QComboBox::activated, this, [this](int index) {
        const std::string id = tala_->itemData(index).toString().toStdString();
        change([&id](TalaSettings& next) {
            next.cTala = id;
            // Choosing a sūḷādi tāḷa also resets jāti to that tāḷa's default. For a chāpu id,
            // findRow finds nothing and jāti is left as it was.
            if (const SuladiTala* tala = findRow(suladiTalas(), id))
                next.jati = tala->defaultJati;
        });
    });
    auto* taalField = new LabelledField("Tāḷam", tala_, {}, this);
    auto* adi = new QPushButton("Ādi tāḷam (Caturaśra Triputa)", this);
    adi->setAccessibleName(adi->text());
    adi->setCursor(Qt::PointingHandCursor);
    // The shortcut sets tāḷam and jāti together in one change, so onChange receives a single new
    // TalaSettings.
    connect(adi, &QPushButton::clicked, this, [this] {
        change([](TalaSettings& next) {
            next.cTala = "triputa";
            next.jati = "chatusra";
        });
    });
    auto* top = new QVBoxLayout;
    top->setSpacing(8);
    top->addWidget(taalField);
    top->addWidget(adi);
    body()->addLayout(top);

    std::vector<ChoiceOption> jatiOptions;
    for (const Jati& jati : jatis())
        jatiOptions.push_back({jati.id, QString::fromStdString(jati.name) + " " + QString::number(jati.count)});
    jati_ = new SegmentedChoice(
        jatiOptions, [this](const std::string& id) { change([&id](TalaSettings& next) { next.jati = id; }); },
        SegmentedChoice::Size::Small, this);
    jati_->setAccessibleName("Jāti");
    jatiField_ = new LabelledField("Jāti (laghu count)", jati_, {}, this);
    body()->addWidget(jatiField_);

    std::vector<ChoiceOption> nadaiOptions;
    for (const Nadai& nadai : nadais()) {
        // Only the first word of the naḍai's name is kept for the segment label.
        const QString name = QString::fromStdString(nadai.name).section(' ', 0, 0);
        // The option id is the count written as text; the callback parses it back with stoi.
        nadaiOptions.push_back({std::to_string(nadai.n), name + " " + QString::number(nadai.n)});
    }
    nadai_ = new SegmentedChoice(
        nadaiOptions, [this](const std::string& n) { change([&n](TalaSettings& next) { next.nadai = std::stoi(n); }); },
        SegmentedChoice::Size::Small, this);
    nadai_->setAccessibleName("Naḍai");
    nadaiField_ = new LabelledField("Naḍai / gati (subdivisions per akṣara)", nadai_, {}, this);
    body()->addWidget(nadaiField_);

    kalai_ = new SegmentedChoice(
        {{"1", "1 kaḷai"}, {"2", "2 kaḷai"}},
        [this](const std::string& k) { change([&k](TalaSettings& next) { next.kalai = std::stoi(k); }); },
        SegmentedChoice::Size::Small, this);
    kalai_->setAccessibleName("Kaḷai");
    kalaiField_ = new LabelledField("Kaḷai", kalai_, {}, this);
    body()->addWidget(kalaiField_);

    body()->addWidget(theme::makeDivider(this));
    solkattu_ = new ToggleSwitch(
        "Mridangam plays the solkattu", [this](bool on) { change([on](TalaSettings& next) { next.solkattu = on; }); },
        this);
    body()->addWidget(solkattu_);
    // Loads the controls from the starting settings.
    show(settings);
}

void CarnaticCard::change(const std::function<void(TalaSettings&)>& edit)
{
    // Edits a copy, so settings_ keeps what show last gave until show runs again.
    TalaSettings next = settings_;
    edit(next);
    onChange_(next);
}

void CarnaticCard::show(const TalaSettings& settings)
{
    settings_ = settings;
    // chosenChapu is null for a sūḷādi tāḷa. The sūḷādi is looked up in every case, because the
    // jāti hint reads its common text.
    const ChapuTala* chapu = chosenChapu(settings);
    const SuladiTala& suladi = chosenSuladi(settings);
    // The drop-down selects the chāpu's id when one is chosen, and otherwise the sūḷādi's.
    tala_->setCurrentIndex(tala_->findData(QString::fromStdString(chapu != nullptr ? chapu->id : suladi.id)));
    // Jāti, naḍai and kaḷai are shown only for a sūḷādi tāḷa.
    for (LabelledField* field : {jatiField_, nadaiField_, kalaiField_})
        field->setVisible(chapu == nullptr);
    jati_->setValue(settings.jati);
    jatiField_->setHint(QString::fromStdString(suladi.common));
    nadai_->setValue(std::to_string(settings.nadai));
    // The hint lists the solkattu syllables of the naḍai whose count matches the settings; if none
    // matches, the hint is empty.
    QStringList syllables;
    for (const Nadai& nadai : nadais())
        if (nadai.n == settings.nadai)
            for (const std::string& syllable : nadai.solkattu)
                syllables << QString::fromStdString(syllable);
    nadaiField_->setHint(syllables.join(' '));
    kalai_->setValue(std::to_string(settings.kalai));
    solkattu_->setOn(settings.solkattu);
}
