/*
 * Builds the Sa and drone card and keeps the engine's drone in step with the mix and the tala. Sa
 * edits go straight to AppContext::setMix. Drone edits go through changeDrone, which copies the
 * current drone settings from the mix, applies the edit and sends them whole. show takes the
 * family and whether the tala is playing, refreshes the widgets, applies the standing rules in
 * applyRules against last_, and relabels the play button. The play button, and choosing Off, act
 * on the engine directly.
 */
#include "app/tala/drone_panel.h"

#include "app/context/app_context.h"
#include "app/controls/percent_slider.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/theme.h"
#include "app/controls/toggle_switch.h"
#include "app/widgets/sa_picker.h"
#include "audio/engine/audio_engine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DronePanel::DronePanel(AppContext& context, QWidget* parent) : Card("Sa and drone", parent), context_(context)
{
    const Mix& mix = context_.settings().mix;
    sa_ = new SaPicker(
        mix.sa,
        [this](double sa) {
            MixPatch patch;
            patch.sa = sa;
            context_.setMix(patch);
        },
        this);
    body()->addWidget(sa_);
    auto* follows = new QLabel(
        "The drums and the drone both follow this Sa. You can also set it from your instrument in the Tuner.", this);
    follows->setObjectName("hint");
    follows->setWordWrap(true);
    body()->addWidget(follows);
    body()->addWidget(theme::makeDivider(this));

    kind_ = new SegmentedChoice(
        {{droneKind::off, "Off", {}}, {droneKind::tanpura, "Tanpura", {}}, {droneKind::shruti, "Shruti box", {}}},
        [this](const std::string& kind) {
            // Off stops a running drone at once, before the mix is changed.
            if (kind == droneKind::off)
                context_.engine().stopDrone();
            changeDrone([&kind](DroneSettings& drone) { drone.kind = kind; });
        },
        SegmentedChoice::Size::Small, this);
    kind_->setAccessibleName("Drone");
    body()->addWidget(kind_);

    details_ = new QWidget(this);
    auto* details = new QVBoxLayout(details_);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->addWidget(new QLabel("With Sa:", details_));
    note_ = new SegmentedChoice(
        {{"pa", "Pa", {}}, {"ma", "Ma", {}}, {"ni", "Ni", {}}},
        [this](const std::string& note) { changeDrone([&note](DroneSettings& drone) { drone.note = note; }); },
        SegmentedChoice::Size::Small, details_);
    note_->setAccessibleName("With Sa");
    noteRow->addWidget(note_);
    noteRow->addStretch(1);
    details->addLayout(noteRow);
    noteHint_ = new QLabel(details_);
    noteHint_->setObjectName("hint");
    noteHint_->setWordWrap(true);
    details->addWidget(noteHint_);
    volume_ = new PercentSlider(
        "Drone volume", {0, 1, 0.01},
        [this](double volume) { changeDrone([volume](DroneSettings& drone) { drone.volume = volume; }); }, {},
        details_);
    details->addWidget(volume_);
    // This switch starts with no label. family_ starts empty, so the first show with a named
    // family replaces it with a labelled switch.
    withTala_ = new ToggleSwitch(
        {}, [this](bool on) { changeDrone([on](DroneSettings& drone) { drone.withTala = on; }); }, details_);
    details->addWidget(withTala_);
    button_ = new QPushButton(details_);
    button_->setCursor(Qt::PointingHandCursor);
    // The button starts or stops the engine's drone without touching the mix, then relabels itself
    // from the engine's state.
    connect(button_, &QPushButton::clicked, this, [this] {
        AudioEngine& engine = context_.engine();
        if (engine.droneRunning())
            engine.stopDrone();
        else
            engine.startDrone();
        showButton();
    });
    details->addWidget(button_);
    body()->addWidget(details_);
}

void DronePanel::changeDrone(const std::function<void(DroneSettings&)>& edit)
{
    // Starts from the drone settings now in the mix, so an edit keeps every other field as it
    // currently stands.
    DroneSettings drone = context_.settings().mix.drone;
    edit(drone);
    MixPatch patch;
    patch.drone = drone;
    context_.setMix(patch);
}

void DronePanel::show(const std::string& family, bool talaPlaying)
{
    const Mix& mix = context_.settings().mix;
    const DroneSettings& drone = mix.drone;
    const bool hindustani = family == "hindustani";
    // The switch's label depends on the family, so the switch is rebuilt only when the family
    // changes.
    if (family != family_) {
        family_ = family;
        // The switch's label names the family's cycle; it is made anew with it.
        auto* layout = static_cast<QVBoxLayout*>(details_->layout());
        auto* withTala = new ToggleSwitch(
            QString("Start and stop with the ") + (hindustani ? "tāl" : "tāḷa"),
            [this](bool on) { changeDrone([on](DroneSettings& next) { next.withTala = on; }); }, details_);
        // replaceWidget puts the new switch in the old one's place in the layout; the old one is
        // then deleted.
        layout->replaceWidget(withTala_, withTala);
        delete withTala_;
        withTala_ = withTala;
    }
    sa_->setSa(mix.sa);
    kind_->setValue(drone.kind);
    details_->setVisible(drone.kind != droneKind::off);
    note_->setValue(drone.note);
    // The hint follows the second note: "ma" and "ni" each get their own text, and any other value
    // gets the Pa text.
    if (drone.note == "ma")
        noteHint_->setText(QString("Ma for ") + (hindustani ? "rāgs" : "rāgas") + " without Pa.");
    else if (drone.note == "ni")
        noteHint_->setText("Ni when both Pa and Ma are left out.");
    else
        noteHint_->setText("Pa for most rāgas.");
    volume_->setValue(drone.volume);
    withTala_->setOn(drone.withTala);
    applyRules({talaPlaying, drone.withTala, drone.kind, mix.sa, drone.note, drone.volume});
    showButton();
}

void DronePanel::applyRules(const Inputs& now)
{
    AudioEngine& engine = context_.engine();
    // On the first call there are no earlier inputs. before is set equal to now, so every
    // comparison below finds no change.
    const bool opening = !last_;
    const Inputs before = last_.value_or(now);
    last_ = now;
    const bool soundingKind = now.kind != droneKind::off;
    bool started = false;
    // The start-and-stop rule runs only when play state, switch or kind changed, or on the first
    // call. It does nothing while the switch is off or the kind is off.
    if (opening || before.talaPlaying != now.talaPlaying || before.withTala != now.withTala ||
        before.kind != now.kind) {
        if (now.withTala && soundingKind) {
            // started stops the restart rule below from starting the same drone twice. For
            // example, if the tala starts with the switch on and the drone stopped, the drone
            // starts here, and rule two is skipped even if Sa changed in the same call.
            if (now.talaPlaying && !engine.droneRunning()) {
                engine.startDrone();
                started = true;
            } else if (!now.talaPlaying && engine.droneRunning())
                engine.stopDrone();
        }
    }
    // A running drone of a sounding kind is started again on a new Sa, kind or note. This rule is
    // skipped on the first call.
    if (!opening && !started && soundingKind && engine.droneRunning() &&
        (before.sa != now.sa || before.kind != now.kind || before.note != now.note))
        engine.startDrone();
    // A new volume goes only to a drone that is running.
    if (!opening && before.volume != now.volume && engine.droneRunning())
        engine.setDroneVolume(now.volume);
}

void DronePanel::showButton()
{
    const std::string& kind = context_.settings().mix.drone.kind;
    // The label follows the engine: Stop while the drone runs; otherwise Play with "shruti box"
    // for that kind and "tanpura" for any other.
    button_->setText(context_.engine().droneRunning()
                         ? QString("■ Stop drone")
                         : QString("▶ Play ") + (kind == droneKind::shruti ? "shruti box" : "tanpura") + " now");
    button_->setAccessibleName(button_->text());
}
