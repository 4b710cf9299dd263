#pragma once
// A shell in a window on a store of its own, with an engine on an offline audio context that
// the test ticks itself: playback runs only as fast as the test renders it.

#include "app/host/main_window.h"
#include "app/shell/shell.h"
#include "audio/graph/offline_audio_context.h"
#include "library/store/key_value_store.h"
#include "library/stored_state.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

class ShellFixture {
public:
    // `stored` is written to the store before the shell starts, as a previous run would have.
    explicit ShellFixture(const std::optional<StoredState>& stored = std::nullopt, QSize size = {1180, 820})
        : store_(folder_.filePath("store.sqlite").toStdString())
    {
        if (stored)
            saveState(store_, *stored);
        window_ = std::make_unique<MainWindow>();
        shell_ = new Shell(
            store_,
            [this] {
                auto context = std::make_unique<OfflineAudioContext>(48000.0);
                audio_ = context.get();
                return std::unique_ptr<AudioContext>(std::move(context));
            },
            0);
        window_->setContent(shell_);
        window_->resize(size);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        (void)QTest::qWaitForWindowExposed(window_.get());
    }

    Shell& shell() { return *shell_; }
    AppState& context() { return shell_->context(); }
    // The store with every change so far written.
    KeyValueStore& store()
    {
        context().flushSaving();
        return store_;
    }
    MainWindow& window() { return *window_; }

    // Plays `seconds` of audio time: a scheduler tick and a display frame every 20 ms.
    void run(double seconds)
    {
        for (double done = 0; done < seconds - 1e-9; done += 0.02) {
            context().engine().tick();
            if (audio_ != nullptr)
                audio_->render(static_cast<std::size_t>(std::lround(0.02 * audio_->sampleRate())));
            if (context().playing())
                context().pollNowSnapshot();
        }
    }

    // The visible widget of type T with this accessible name, or nullptr.
    template <class T = QWidget>
    T* find(const QString& name)
    {
        for (T* widget : window_->findChildren<T*>())
            if (widget->accessibleName() == name && widget->isVisibleTo(window_.get()))
                return widget;
        return nullptr;
    }

    void click(const QString& name)
    {
        auto* button = find<QAbstractButton>(name);
        if (button == nullptr)
            throw std::runtime_error("no button named " + name.toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // What the page cuts off at the right: the page itself when it is wider than the window lets
    // it be, and every shown button, field, list and text reaching past the right edge of the
    // page or of anything it stands in. A view that scrolls sideways on purpose is checked as a
    // whole, not what it scrolls. One line each; empty when nothing is cut off.
    std::string clippedAtRight()
    {
        QApplication::processEvents();
        std::string clipped;
        QScrollArea* page = nullptr;
        for (auto* area : window_->findChildren<QScrollArea*>())
            if (area->widget() != nullptr && area->widget()->objectName() == "page")
                page = area;
        if (page == nullptr)
            return "(no page)";
        QWidget* view = page->viewport();
        if (page->widget()->width() > view->width())
            clipped += "page " + std::to_string(page->widget()->width()) + " px wide in a view of " +
                       std::to_string(view->width()) + "\n";
        for (QWidget* widget : page->widget()->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                                 qobject_cast<QComboBox*>(widget) || qobject_cast<QLabel*>(widget) ||
                                 qobject_cast<QAbstractScrollArea*>(widget);
            if (!control || !widget->isVisibleTo(window_.get()))
                continue;
            bool scrolled = false;
            for (QWidget* up = widget->parentWidget(); up != view && up != nullptr; up = up->parentWidget())
                scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(up) != nullptr;
            if (scrolled)
                continue;
            for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
                const int right = widget->mapTo(up, QPoint(widget->width(), 0)).x();
                if (right > up->width()) {
                    clipped += describe(widget) + " ends at " + std::to_string(right) + " in " +
                               std::to_string(up->width()) + " px of " + describe(up) + "\n";
                    break;
                }
                if (up == view)
                    break;
            }
        }
        return clipped;
    }

private:
    static std::string describe(QWidget* widget)
    {
        QString name = widget->accessibleName();
        if (name.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget))
                name = label->text();
        if (name.isEmpty())
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                name = button->text();
        if (name.isEmpty())
            name = widget->objectName();
        return std::string(widget->metaObject()->className()) + " \"" + name.toStdString() + "\"";
    }

    QTemporaryDir folder_;
    KeyValueStore store_;
    OfflineAudioContext* audio_ = nullptr;
    std::unique_ptr<MainWindow> window_;
    Shell* shell_ = nullptr;
};
