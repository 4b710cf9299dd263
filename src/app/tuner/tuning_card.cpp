/*
 * Builds and refreshes the Tuner screen's card for instrument and tuning, concert A and input
 * device. The constructor lays out three labelled fields and wires each control to a callback.
 * None of the callbacks changes the card's own state: each copies the settings last handed to
 * show, changes one member and passes the copy on, so the card shows a new value only when its
 * owner calls show again. show must therefore run before any control is used, and after each
 * change, to keep settings_ current.
 */
#include "app/tuner/tuning_card.h"

#include "app/controls/flow_layout.h"
#include "app/controls/labelled_field.h"
#include "app/controls/stepper.h"
#include "app/controls/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// One heading per instrument, in the order instruments first appear, with its tunings under it.
void fillInstruments(QComboBox* box)
{
    // The model is parented to the box, so Qt deletes it along with the box.
    auto* model = new QStandardItemModel(box);
    QString instrument;
    for (const Tuning& tuning : tunings()) {
        const QString group = QString::fromStdString(tuning.instrument);
        // A heading is added whenever the instrument differs from the previous tuning's. Tunings
        // of one instrument must be adjacent in tunings() to share a heading; otherwise that
        // instrument gets a second one.
        if (group != instrument) {
            instrument = group;
            auto* heading = new QStandardItem(group);
            // With no flags, a heading can't be selected. It holds no UserRole data, so findData
            // never lands on it.
            heading->setFlags(Qt::NoItemFlags);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            model->appendRow(heading);
        }
        auto* option = new QStandardItem(tuning.id == "chromatic" ? QString("Chromatic (any note)")
                                                                  : QString::fromStdString(tuning.name));
        // The id is stored as item data so that the handler and show find tunings by id rather
        // than by row, which the headings would shift.
        option->setData(QString::fromStdString(tuning.id), Qt::UserRole);
        model->appendRow(option);
    }
    box->setModel(model);
}

// The list takes the column's width whatever its longest row: a device's name can be longer
// than the narrowest window is wide.
void fitToColumn(QComboBox* box)
{
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sizes the box from a minimum of 12 characters instead of its longest item; with the
    // Expanding policy it then fills the column.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
}

} // namespace

TuningCard::TuningCard(Change onChange, std::function<void(const std::string&)> onDevice, QWidget* parent)
    : Card({}, parent), onChange_(std::move(onChange))
{
    body()->setSpacing(16);
    instrument_ = new QComboBox(this);
    fitToColumn(instrument_);
    fillInstruments(instrument_);
    // activated fires only on a user's choice, not on the setCurrentIndex in show, so refreshing
    // the card never loops back into onChange_.
    connect(instrument_, &QComboBox::activated, this, [this](int index) {
        TunerSettings next = settings_;
        next.tuning = instrument_->itemData(index).toString().toStdString();
        onChange_(next);
    });
    instrumentField_ = new LabelledField("Instrument and tuning", instrument_, {}, this);
    body()->addWidget(instrumentField_);

    auto* a4 = new QWidget(this);
    auto* a4Column = new QVBoxLayout(a4);
    a4Column->setContentsMargins(0, 0, 0, 0);
    a4Column->setSpacing(8);
    auto* stepperRow = new QHBoxLayout;
    stepperRow->setSpacing(10);
    // Its range is lowestA4 to highestA4 in steps of 1 Hz. Like the presets, it reports through
    // onChange_ with a copy of settings_.
    a4_ = new Stepper(
        "A4 Hz", {lowestA4, highestA4, 1},
        [this](double hz) {
            TunerSettings next = settings_;
            next.a4 = hz;
            onChange_(next);
        },
        52, a4);
    stepperRow->addWidget(a4_);
    stepperRow->addWidget(new QLabel("Hz", a4));
    stepperRow->addStretch(1);
    a4Column->addLayout(stepperRow);
    auto* presetRow = new QWidget(a4);
    auto* flow = new FlowLayout(presetRow, 8);
    // presets_ is filled in a4Presets order; show relies on that to pair presets_[i] with
    // a4Presets[i].
    for (const A4Preset& preset : a4Presets) {
        const QString label = QString::fromUtf8(preset.label.data(), static_cast<int>(preset.label.size()));
        auto* button = new QPushButton(QString::number(preset.hz) + QString::fromUtf8(" · ") + label, presetRow);
        button->setObjectName("a4Preset");
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(label + " pitch, A = " + QString::number(preset.hz) + " Hz");
        button->setAccessibleName(button->text());
        // The rate is copied out, so the lambda holds a value rather than a reference to the loop
        // variable.
        const double hz = preset.hz;
        connect(button, &QPushButton::clicked, this, [this, hz] {
            TunerSettings next = settings_;
            next.a4 = hz;
            onChange_(next);
        });
        flow->addWidget(button);
        presets_.push_back(button);
    }
    a4Column->addWidget(presetRow);
    body()->addWidget(new LabelledField("Reference A4", a4, {}, this));

    input_ = new QComboBox(this);
    fitToColumn(input_);
    // onDevice is moved into the capture because the parameter dies with the constructor. A device
    // choice goes out as a bare id, not through onChange_.
    connect(input_, &QComboBox::activated, this, [this, onDevice = std::move(onDevice)](int index) {
        onDevice(input_->itemData(index).toString().toStdString());
    });
    inputField_ = new LabelledField("Input", input_, {}, this);
    body()->addWidget(inputField_);
}

void TuningCard::show(const TunerSettings& settings, const std::vector<AudioInput>& inputs)
{
    settings_ = settings;
    // The combo follows the tuning that chosenTuning resolves, not settings.tuning directly.
    const Tuning& tuning = chosenTuning(settings);
    instrument_->setCurrentIndex(instrument_->findData(QString::fromStdString(tuning.id)));
    instrumentField_->setHint(tuning.hint ? QString::fromStdString(*tuning.hint) : QString());
    a4_->setValue(settings.a4);
    // A preset is flagged current only on exact equality: an A4 of 440 flags a 440 preset, but
    // 440.5 flags none.
    for (std::size_t i = 0; i < presets_.size(); ++i)
        theme::setStyleFlag(presets_[i], "current", a4Presets[i].hz == settings.a4);

    // Rebuilding only when the inputs differ means repeated show calls with the same devices don't
    // clear and refill the list.
    if (inputs != inputs_) {
        inputs_ = inputs;
        input_->clear();
        // The default entry carries an empty id, so an empty settings.device selects it.
        input_->addItem("Default microphone", QString());
        for (const AudioInput& input : inputs)
            input_->addItem(input.label.empty() ? QString("Input") : QString::fromStdString(input.label),
                            QString::fromStdString(input.id));
    }
    const QString device = QString::fromStdString(settings.device);
    // The added item keeps the selection true to settings. It stays in the list until the inputs
    // change and the list is rebuilt.
    if (input_->findData(device) < 0)
        input_->addItem(device, device); // an input chosen before that is not offered now
    input_->setCurrentIndex(input_->findData(device));
    // The field is hidden unless at least two inputs are offered.
    inputField_->setVisible(inputs.size() > 1);
}
