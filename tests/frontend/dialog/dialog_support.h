#pragma once
// What the display-mode dialog tests share: a scripted mode source, a settings store in a fresh
// temporary folder, and readable values in failure messages.

#include "common/display_mode.h"
#include "frontend/dialog/frm_select_mode.h"
#include "frontend/dialog/mode_source.h"
#include "platform/settings_store.h"
#include "platform/stored_settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarvel {

inline void PrintTo(const DisplayMode& mode, std::ostream* out) {
    *out << mode.screenw << "x" << mode.screenh << "x" << mode.screenbits;
}

inline void PrintTo(const ScreenMode& mode, std::ostream* out) {
    *out << mode.width << "x" << mode.height << "x" << mode.bits;
}

namespace testing {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Modes as a display driver would report them; counts what the dialog asks of it.
class ScriptedModes : public ModeSource {
  public:
    std::vector<ScreenMode> list;
    int opens = 0;
    int closes = 0;
    int enumerations = 0;
    bool enumeratedWhileClosed = false;
    // Runs when the dialog opens the source, that is from inside its load.
    std::function<void()> onOpen;

    void open() override {
        ++opens;
        open_ = true;
        if (onOpen) {
            onOpen();
        }
    }
    std::vector<ScreenMode> modes() override {
        ++enumerations;
        if (!open_) {
            enumeratedWhileClosed = true;
            return {};
        }
        return list;
    }
    void close() override {
        if (open_) {
            ++closes;
            open_ = false;
        }
    }
    bool isOpen() const { return open_; }

  private:
    bool open_ = false;
};

// The game's settings store in a folder of its own.
struct StoreFolder {
    QTemporaryDir folder;
    SettingsStore store{folder.path().toStdString(), "Tarvel"};

    void fill(const Entries& entries) {
        for (const auto& [key, value] : entries) {
            store.set("DisplayMode", key, value);
        }
    }
    Entries section() const { return store.entries("DisplayMode"); }
    DisplayModeSettings displayModes() const { return DisplayModeSettings(store); }
};

// Runs a step inside the dialog's event loop, for the tests that go through runSelectMode. The
// step runs at the first chance once the dialog is loading (on a first start, that is in the
// middle of its refresh) or once the dialog is idle: loaded, in its event loop. A dialog still
// open after ten seconds is closed, so that a test that would wait forever fails instead.
class DialogScript {
  public:
    enum class When { AtFirstChance, WhenIdle };

    DialogScript(ScriptedModes& modes, When when, std::function<void(FrmSelectMode&)> step)
        : when_(when), step_(std::move(step)) {
        modes.onOpen = [this] {
            clock_.start();
            // Made here, where the dialog's application exists, so that its timers run.
            context_ = std::make_unique<QObject>();
            QTimer::singleShot(0, context_.get(), [this] { poll(); });
        };
    }

    // The dialog as the player sees it, if it is shown.
    static FrmSelectMode* shownDialog() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<FrmSelectMode*>(widget); form && form->isVisible()) {
                return form;
            }
        }
        return nullptr;
    }

    bool ranStep = false;
    bool timedOut = false;

  private:
    void poll() {
        FrmSelectMode* form = shownDialog();
        if (form == nullptr && ranStep) {
            return;
        }
        if (form != nullptr && clock_.elapsed() > 10000) {
            timedOut = true;
            form->close();
            return;
        }
        // The dialog's own event loop runs once its load has finished.
        const bool idle = QThread::currentThread()->loopLevel() > 0;
        if (form != nullptr && !ranStep && (when_ == When::AtFirstChance || idle)) {
            ranStep = true;
            step_(*form);
        }
        QTimer::singleShot(5, context_.get(), [this] { poll(); });
    }

    When when_;
    std::function<void(FrmSelectMode&)> step_;
    QElapsedTimer clock_;
    // Pending polls end with the test.
    std::unique_ptr<QObject> context_;
};

} // namespace testing
} // namespace tarvel
