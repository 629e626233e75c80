// The display-mode dialog on Qt's offscreen platform, with a scripted list of modes and a
// settings store in a temporary folder, driven through its controls as a player would.

#include "frontend/dialog/dialog_support.h"
#include "frontend/dialog/frm_select_mode.h"
#include "frontend/dialog/select_mode.h"
#include "platform/quit_signal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

using testing::DialogScript;
using testing::Entries;
using testing::ScriptedModes;
using testing::StoreFolder;

// The header entry that opens every stored list in these tests: its key is a single space, and the
// dialog never lists it as a mode, wherever it stands in the section.
const std::pair<std::string, std::string> kListHeader{" ", "Erlaubte Grafikmodi"};

// Counts Show events on the object it filters, so a test can tell whether the dialog was ever
// shown, even if it was hidden again at once; returning false passes every event on, so the dialog
// behaves as it would without the filter.
class ShowCounter : public QObject {
  public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shows;
        }
        return false;
    }
};

// The dialog, loaded, with what it reported.
class Dialog {
  public:
    // The filter and both connections are set up before Form_Load, because an invisible start with
    // a stored default emits started and decides visibility during the load itself. The wait for
    // exposure runs only when the load left the form visible, since a hidden form is never
    // exposed.
    Dialog(StoreFolder& settings, ScriptedModes& modes, const std::string& commandLine)
        : form(std::make_unique<FrmSelectMode>(settings.displayModes(), modes, commandLine)) {
        form->installEventFilter(&counter);
        QObject::connect(form.get(), &FrmSelectMode::started, [this](DisplayMode mode) {
            started = mode;
            ++startedCount;
        });
        QObject::connect(form.get(), &FrmSelectMode::closed, [this] { ++closedCount; });
        form->Form_Load();
        if (form->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
    }

    // Finds a child control by its object name; a missing one fails the current test with that
    // name, so a renamed control shows up as a named failure.
    template <typename T> T* control(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* list() const { return control<QListWidget>("lstModes"); }
    QPushButton* refresh() const { return control<QPushButton>("cmdRefresh"); }
    QPushButton* start() const { return control<QPushButton>("cmdStart"); }

    // The row texts in list order, compared whole so that order, duplicates and trailing spaces
    // all count.
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (int row = 0; row < list()->count(); ++row) {
            result.push_back(list()->item(row)->text().toStdString());
        }
        return result;
    }
    // The selected row, -1 for none.
    int selectedRow() const {
        // Only the first selected item is looked at; -1 when the selection is empty.
        const QList<QListWidgetItem*> selected = list()->selectedItems();
        return selected.isEmpty() ? -1 : list()->row(selected.front());
    }
    // The click goes to the viewport at the centre of the row's visual rectangle, because a list
    // widget takes its mouse input through its viewport. A missing row ends only this helper, with
    // a failure naming the row.
    void clickRow(int row) const {
        QListWidgetItem* item = list()->item(row);
        ASSERT_NE(item, nullptr) << row;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(item).center());
    }
    // A real mouse click, so a disabled button stays unpressed, unlike a call to click().
    void click(QPushButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // True once any Show event has reached the form, even if it was hidden later.
    bool wasShown() const { return counter.shows > 0; }

    // The form is owned here and destroyed with the Dialog, which is when the tests below expect
    // the mode source to be released.
    std::unique_ptr<FrmSelectMode> form;
    // The mode from the latest started signal; it stays empty if the dialog never started.
    std::optional<DisplayMode> started;
    // Counts every started signal, so a second start after the first shows up.
    int startedCount = 0;
    // Counts closed signals; starting a mode must not raise it.
    int closedCount = 0;

  private:
    ShowCounter counter;
};

// Narrows plain ints into the 16-bit fields of DisplayMode; every size and depth used in these
// tests fits.
DisplayMode mode(int w, int h, int bits) {
    return {static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
            static_cast<std::int16_t>(bits)};
}

// A list as the refresh stores it.
const Entries kStoredList = {kListHeader,
                             {"mode2", "800x600, 32 Bit"},
                             {"Default", "1024x768, 32 Bit"},
                             {"mode3", "640x480, 16 Bit"},
                             {"mode4", "640x480, 16 Bit "},
                             {"mode7", "1024x768, 32 Bit"}};

// With an empty store, the load enumerates once, lists every mode of at least 16 bits, and stores
// each one under "mode" plus its 1-based position in the enumeration. It selects the last entry
// that reads exactly "640x480, 16 Bit", and the start button is enabled only while something is
// selected.
TEST(SelectModeRefresh, FirstStartEnumeratesSkipsShallowModesAndSelects640x480x16) {
    struct Case {
        const char* what;
        std::vector<ScreenMode> modes;
        std::vector<std::string> listed;
        int selected;
        Entries stored;
    };
    // Worked case two: positions 1 and 2 are 8-bit and position 4 is 4-bit, so they are skipped;
    // position 3 is stored as mode3 and position 5 as mode5. The row shown first is 640x480x16, so
    // row 0 is selected.
    const std::vector<Case> cases = {
        {"640x480x16 among others",
         {{1024, 768, 32}, {640, 480, 16}, {800, 600, 16}},
         {"1024x768, 32 Bit", "640x480, 16 Bit", "800x600, 16 Bit"},
         1,
         {kListHeader,
          {"mode1", "1024x768, 32 Bit"},
          {"mode2", "640x480, 16 Bit"},
          {"mode3", "800x600, 16 Bit"}}},
        {"8-bit modes skipped, the numbers keep their gaps",
         {{640, 480, 8}, {800, 600, 8}, {640, 480, 16}, {320, 200, 4}, {800, 600, 32}},
         {"640x480, 16 Bit", "800x600, 32 Bit"},
         0,
         {kListHeader, {"mode3", "640x480, 16 Bit"}, {"mode5", "800x600, 32 Bit"}}},
        {"equal entries: the last one selected",
         {{640, 480, 16}, {640, 480, 16}, {640, 480, 32}, {640, 480, 16}, {800, 600, 16}},
         {"640x480, 16 Bit", "640x480, 16 Bit", "640x480, 32 Bit", "640x480, 16 Bit",
          "800x600, 16 Bit"},
         3,
         {kListHeader,
          {"mode1", "640x480, 16 Bit"},
          {"mode2", "640x480, 16 Bit"},
          {"mode3", "640x480, 32 Bit"},
          {"mode4", "640x480, 16 Bit"},
          {"mode5", "800x600, 16 Bit"}}},
        {"no 640x480x16: nothing selected",
         {{640, 480, 32}, {640, 400, 16}, {800, 600, 16}},
         {"640x480, 32 Bit", "640x400, 16 Bit", "800x600, 16 Bit"},
         -1,
         {kListHeader,
          {"mode1", "640x480, 32 Bit"},
          {"mode2", "640x400, 16 Bit"},
          {"mode3", "800x600, 16 Bit"}}},
        {"only 8-bit modes: an empty list", {{640, 480, 8}}, {}, -1, {kListHeader}},
        {"no modes at all", {}, {}, -1, {kListHeader}},
    };
    // Each case builds its own store, source and dialog, so no list or default carries over from
    // one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFolder settings;
        ScriptedModes modes;
        modes.list = c.modes;
        Dialog dialog(settings, modes, "");
        EXPECT_TRUE(dialog.form->isVisible());
        EXPECT_EQ(dialog.texts(), c.listed);
        EXPECT_EQ(dialog.selectedRow(), c.selected);
        EXPECT_EQ(dialog.start()->isEnabled(), c.selected >= 0);
        EXPECT_TRUE(dialog.list()->isVisible());
        EXPECT_EQ(settings.section(), c.stored);
        // Exactly one enumeration, and it came while the source was open.
        EXPECT_EQ(modes.enumerations, 1);
        EXPECT_FALSE(modes.enumeratedWhileClosed);
        EXPECT_FALSE(dialog.started);
    }
}

// The "/config" command line keeps the dialog open even though kStoredList holds a valid Default,
// so the stored list can be inspected.
TEST(SelectModeLoad, StoredListIsShownWithoutEnumerating) {
    StoreFolder settings;
    settings.fill(kStoredList);
    ScriptedModes modes;
    modes.list = {{1280, 1024, 32}};
    Dialog dialog(settings, modes, "/config");
    EXPECT_TRUE(dialog.form->isVisible());
    EXPECT_EQ(modes.enumerations, 0);
    // Neither " " nor "Default" are entries, wherever they stand; only the exact text is chosen.
    EXPECT_EQ(dialog.texts(), (std::vector<std::string>{"800x600, 32 Bit", "640x480, 16 Bit",
                                                        "640x480, 16 Bit ", "1024x768, 32 Bit"}));
    // Row 1 is the only exact "640x480, 16 Bit"; row 2 differs by its trailing space and is not
    // chosen.
    EXPECT_EQ(dialog.selectedRow(), 1);
    EXPECT_TRUE(dialog.start()->isEnabled());
    // Showing a stored list writes nothing back to the store.
    EXPECT_EQ(settings.section(), kStoredList);
}

// A Default that parses to a nonzero mode starts the game without showing the dialog, unless the
// whole command line is "/config" in any letter case. " /config" with a leading space and "Level
// 5" do not count. A missing, empty or unparseable Default shows the dialog with the stored list.
TEST(SelectModeLoad, StoredDefaultAndCommandLineDecideWhetherTheDialogIsShown) {
    struct Case {
        std::optional<std::string> storedDefault;
        std::string commandLine;
        std::optional<DisplayMode> startsAt;
    };
    const std::vector<Case> cases = {
        {"800x600, 32 Bit", "", mode(800, 600, 32)},
        {"800x600, 32 Bit", "Level 5", mode(800, 600, 32)},
        {"800x600, 32 Bit", " /config", mode(800, 600, 32)},
        {"800x600, 32 Bit", "/config", std::nullopt},
        {"800x600, 32 Bit", "/Config", std::nullopt},
        {"800x600, 32 Bit", "/CONFIG", std::nullopt},
        {std::nullopt, "", std::nullopt},
        {"", "", std::nullopt},
        // Edited by hand: the game cannot start in these, so the player chooses again.
        {"kaputt", "", std::nullopt},
        {"800x600", "", std::nullopt},
        {"0x0, 16 Bit", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Default " + c.storedDefault.value_or("(none)") + ", command line \"" +
                     c.commandLine + "\"");
        StoreFolder settings;
        settings.fill({kListHeader, {"mode1", "640x480, 16 Bit"}});
        if (c.storedDefault) {
            settings.fill({{"Default", *c.storedDefault}});
        }
        // The free function and the dialog must agree, so both are checked against the same
        // expected mode.
        EXPECT_EQ(invisibleStartMode(settings.displayModes(), c.commandLine), c.startsAt);
        ScriptedModes modes;
        Dialog dialog(settings, modes, c.commandLine);
        EXPECT_EQ(dialog.started, c.startsAt);
        // An invisible start must not show the window even for a moment; a Show event would be
        // counted here.
        EXPECT_EQ(dialog.wasShown(), !c.startsAt);
        EXPECT_EQ(dialog.form->isVisible(), !c.startsAt);
        if (!c.startsAt) {
            EXPECT_EQ(dialog.texts(), std::vector<std::string>{"640x480, 16 Bit"});
        }
        // A stored list is always there in these cases, so the source is never enumerated.
        EXPECT_EQ(modes.enumerations, 0);
    }
}

// The refresh throws away the stored list and the earlier click on row 0. It rewrites the section
// with position keys (mode2, the 8-bit mode, is skipped), selects 640x480x16 again and removes the
// stored Default; "absent" is only the fallback returned for a missing key.
TEST(SelectModeRefresh, ButtonRebuildsListAndStoreAndClearsTheDefault) {
    StoreFolder settings;
    settings.fill(kStoredList);
    ScriptedModes modes;
    modes.list = {{800, 600, 32}, {640, 480, 8}, {640, 480, 16}};
    Dialog dialog(settings, modes, "/config");
    dialog.clickRow(0);
    dialog.click(dialog.refresh());
    EXPECT_EQ(dialog.texts(), (std::vector<std::string>{"800x600, 32 Bit", "640x480, 16 Bit"}));
    EXPECT_EQ(dialog.selectedRow(), 1);
    EXPECT_EQ(settings.section(),
              (Entries{kListHeader, {"mode1", "800x600, 32 Bit"}, {"mode3", "640x480, 16 Bit"}}));
    EXPECT_EQ(settings.store.get("DisplayMode", "Default", "absent"), "absent");
    EXPECT_TRUE(dialog.form->isVisible());
    EXPECT_TRUE(dialog.list()->isVisible());
    EXPECT_FALSE(dialog.started);
}

// The start button is enabled only while a row is selected, and neither the button nor Return on
// the list starts anything without a selection.
TEST(SelectModeStart, ButtonUsableOnlyWhileAnEntryIsSelected) {
    StoreFolder settings;
    ScriptedModes modes;
    modes.list = {{640, 480, 16}, {800, 600, 32}};
    Dialog dialog(settings, modes, "");
    ASSERT_EQ(dialog.selectedRow(), 0);
    EXPECT_TRUE(dialog.start()->isEnabled());

    // Clearing the selection in code must disable the button too, not only a click.
    dialog.list()->clearSelection();
    EXPECT_FALSE(dialog.start()->isEnabled());
    // Both ways of starting are tried while nothing is selected.
    dialog.click(dialog.start());
    QTest::keyClick(dialog.list(), Qt::Key_Return);
    EXPECT_FALSE(dialog.started);

    // A click that selects a row enables the button again.
    dialog.clickRow(1);
    EXPECT_EQ(dialog.selectedRow(), 1);
    EXPECT_TRUE(dialog.start()->isEnabled());

    // A refresh that finds no 640 x 480 x 16 leaves nothing selected, so nothing to start.
    modes.list = {{800, 600, 32}};
    // This second enumeration replaces the list, and the earlier choice of row 1 is not kept.
    dialog.click(dialog.refresh());
    EXPECT_EQ(dialog.selectedRow(), -1);
    EXPECT_FALSE(dialog.start()->isEnabled());
    dialog.click(dialog.start());
    EXPECT_FALSE(dialog.started);
    // Pressing the disabled button leaves the dialog open.
    EXPECT_TRUE(dialog.form->isVisible());
}

// The pad: up and down move the selection within the list (from none, the first move selects
// the list's current entry), the start acts only on a selected entry, the refresh enumerates anew
// and the quit closes the dialog.
TEST(SelectModePad, MovesInTheListStartsRefreshesAndCloses) {
    // The list holds no 640x480x16, so the load selects nothing and Start has nothing to act on.
    StoreFolder settings;
    ScriptedModes modes;
    modes.list = {{800, 600, 32}, {1024, 768, 32}, {1280, 800, 32}};
    Dialog dialog(settings, modes, "");
    ASSERT_EQ(dialog.selectedRow(), -1);
    dialog.form->padAction(DialogPadAction::Start);
    EXPECT_FALSE(dialog.started);

    // Up from no selection lands on row 0; Down stops at the last row (2 stays 2); None leaves the
    // selection where it is.
    const struct {
        DialogPadAction action;
        int row;
    } moves[] = {{DialogPadAction::Up, 0},   {DialogPadAction::Down, 1},
                 {DialogPadAction::Down, 2}, {DialogPadAction::Down, 2},
                 {DialogPadAction::Up, 1},   {DialogPadAction::None, 1}};
    for (const auto& move : moves) {
        dialog.form->padAction(move.action);
        EXPECT_EQ(dialog.selectedRow(), move.row) << static_cast<int>(move.action);
    }
    EXPECT_TRUE(dialog.start()->isEnabled());

    // The pad refresh is the second enumeration, after the one at load.
    modes.list = {{800, 600, 32}, {1280, 800, 32}};
    dialog.form->padAction(DialogPadAction::Refresh);
    EXPECT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(modes.enumerations, 2);
    // Two Downs after the refresh end on row 1, which is 1280x800, the mode that Start then emits.
    dialog.form->padAction(DialogPadAction::Down);
    dialog.form->padAction(DialogPadAction::Down);
    dialog.form->padAction(DialogPadAction::Start);
    EXPECT_EQ(dialog.started, mode(1280, 800, 32));
    EXPECT_EQ(dialog.startedCount, 1);
    // Once started, the pad changes nothing.
    dialog.form->padAction(DialogPadAction::Up);
    dialog.form->padAction(DialogPadAction::Start);
    EXPECT_EQ(dialog.startedCount, 1);
    EXPECT_EQ(dialog.selectedRow(), 1);

    // A second dialog, because the first one has already started and ignores the pad.
    StoreFolder other;
    ScriptedModes more;
    more.list = {{800, 600, 32}};
    Dialog closing(other, more, "");
    // Quit hides the dialog and emits closed exactly once, without a mode.
    closing.form->padAction(DialogPadAction::Quit);
    EXPECT_FALSE(closing.form->isVisible());
    EXPECT_EQ(closing.closedCount, 1);
    EXPECT_FALSE(closing.started);
}

// The polls become actions: a button once as it goes down, a direction as it goes down and then
// repeated while held; whatever is held at the first poll waits to be let go.
TEST(DialogPadSteps, PressesActOnceDirectionsRepeatWhileHeld) {
    using A = DialogPadAction;
    // Designated initializers set only the named inputs; every other input stays false.
    constexpr DialogPadInputs kNone{};
    constexpr DialogPadInputs kUp{.up = true};
    constexpr DialogPadInputs kDown{.down = true};
    constexpr DialogPadInputs kStart{.start = true};
    constexpr DialogPadInputs kQuit{.quit = true};
    constexpr DialogPadInputs kRefresh{.refresh = true};
    constexpr DialogPadInputs kBoth{.up = true, .down = true};
    constexpr DialogPadInputs kDownAndStart{.down = true, .start = true};
    // The cases are written in terms of these two constants, so they hold whatever their values.
    constexpr std::uint32_t kDelay = DialogPadSteps::kRepeatDelayMs;
    constexpr std::uint32_t kRepeat = DialogPadSteps::kRepeatMs;
    // One poll: the inputs held, the clock reading in milliseconds and the action expected from
    // it.
    struct Poll {
        DialogPadInputs inputs;
        std::uint32_t at;
        A action;
    };
    struct Case {
        const char* what;
        std::vector<Poll> polls;
    };
    // Worked repeat case: Down pressed at 10 acts at once; it acts again at 10 + kDelay but not
    // one millisecond earlier, and after that every kRepeat. In the wrap case the sums are
    // unsigned 32-bit, so a large enough delay makes the second reading smaller than the first,
    // and the elapsed time must still count as the full delay.
    const std::vector<Case> cases = {
        {"a button acts once as it goes down",
         {{kNone, 0, A::None},
          {kStart, 16, A::Start},
          {kStart, 32, A::None},
          {kStart, 900, A::None},
          {kNone, 916, A::None},
          {kStart, 932, A::Start}}},
        {"quit and refresh",
         {{kNone, 0, A::None}, {kQuit, 16, A::Quit}, {kRefresh, 32, A::Refresh}}},
        {"held at the first poll: only after it was let go",
         {{kStart, 0, A::None},
          {kStart, 16, A::None},
          {kNone, 32, A::None},
          {kStart, 48, A::Start}}},
        {"a direction repeats after the delay, then at the repeat's pace",
         {{kNone, 0, A::None},
          {kDown, 10, A::Down},
          {kDown, 10 + kDelay - 1, A::None},
          {kDown, 10 + kDelay, A::Down},
          {kDown, 10 + kDelay + kRepeat - 1, A::None},
          {kDown, 10 + kDelay + kRepeat, A::Down},
          {kNone, 2000, A::None},
          {kUp, 2016, A::Up}}},
        {"up and down together: neither",
         {{kNone, 0, A::None}, {kBoth, 16, A::None}, {kBoth, 1000, A::None}}},
        {"a start pressed while a direction is held still starts",
         {{kNone, 0, A::None}, {kDown, 16, A::Down}, {kDownAndStart, 32, A::Start}}},
        {"the clock wrapping while held",
         {{kNone, 0xFFFFFF00u, A::None},
          {kUp, 0xFFFFFF10u, A::Up},
          {kUp, 0xFFFFFF10u + kDelay, A::Up}}},
    };
    // A new DialogPadSteps for each case, since what was held at the last poll carries over from
    // one poll to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogPadSteps steps;
        for (std::size_t i = 0; i < c.polls.size(); ++i) {
            EXPECT_EQ(steps.step(c.polls[i].inputs, c.polls[i].at), c.polls[i].action)
                << "poll " << i;
        }
    }
}

// Each case stores one entry as mode1 and opens the dialog with "/config". An entry that parses
// starts the game in that mode and hides the dialog; one that does not parse keeps the dialog open
// without emitting started.
TEST(SelectModeStart, StartsInTheSelectedModeOrStaysOpenForOneItCannotApply) {
    struct Case {
        std::string entry;
        std::optional<DisplayMode> startsAt;
    };
    // The hand-edited "1024x768,32 Bit" still parses and starts the game, in the mode given in the
    // expectation.
    const std::vector<Case> cases = {
        {"640x480, 16 Bit", mode(640, 480, 16)},
        {"1280x1024, 32 Bit", mode(1280, 1024, 32)},
        {"800x600, 24 Bit", mode(800, 600, 24)},
        // Hand-edited entries.
        {"1024x768,32 Bit", mode(1024, 768, 2)},
        {"kaputt", std::nullopt},
        {"800x600 32 Bit", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.entry + "\"");
        StoreFolder settings;
        settings.fill({kListHeader, {"mode1", c.entry}});
        ScriptedModes modes;
        Dialog dialog(settings, modes, "/config");
        dialog.clickRow(0);
        // Even the empty entry is a row that can be selected, so the button is enabled before it
        // is pressed.
        ASSERT_TRUE(dialog.start()->isEnabled());
        dialog.click(dialog.start());
        EXPECT_EQ(dialog.started, c.startsAt);
        EXPECT_EQ(dialog.form->isVisible(), !c.startsAt);
        // Neither result emits closed: a start hides the dialog without closing it.
        EXPECT_EQ(dialog.closedCount, 0);
    }
}

// After activation the list has the focus, and Return there presses the default start button with
// the row the load selected (640x480x16, row 1).
TEST(SelectModeStart, EnterPressesTheStartButton) {
    StoreFolder settings;
    ScriptedModes modes;
    modes.list = {{800, 600, 32}, {640, 480, 16}};
    Dialog dialog(settings, modes, "");
    dialog.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.form.get()));
    EXPECT_EQ(QApplication::focusWidget(), dialog.list());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.started, mode(640, 480, 16));
    EXPECT_EQ(dialog.startedCount, 1);
    EXPECT_FALSE(dialog.form->isVisible());
}

// A dialog's store and a display with the one mode 640x480x16.
class OneModeTest : public ::testing::Test {
  protected:
    // Google Test builds a new fixture for each test, so every test gets an empty store and a
    // source with the one mode.
    OneModeTest() { modes.list = {{640, 480, 16}}; }

    StoreFolder settings;
    ScriptedModes modes;
};
using SelectModeWindow = OneModeTest;
using SelectModeUnload = OneModeTest;

// A fixed-size tool window with only a close box, centred on the primary screen's available area.
TEST_F(SelectModeWindow, CaptionGeometryTabOrderAndDefaultButton) {
    Dialog dialog(settings, modes, "");
    FrmSelectMode& form = *dialog.form;
    EXPECT_EQ(form.objectName().toStdString(), "frmSelectMode");
    EXPECT_EQ(form.windowTitle().toStdString(), "Tarvel - Grafikmodus wählen");
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.size(), QSize(297, 290));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // Centring is checked to within the frame's extra width and height plus 1, because the frame
    // shifts the client area away from the outer rectangle.
    const QSize frame = form.frameGeometry().size() - form.size();
    EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(),
              frame.width() + frame.height() + 1);

    struct Case {
        QWidget* control;
        QRect geometry;
        const char* caption;
    };
    const std::vector<Case> cases = {
        // The twips of the layout, a fifth larger than 15 to the pixel.
        {dialog.list(), QRect(9, 9, 279, 238), nullptr},
        {dialog.refresh(), QRect(9, 249, 135, 39), "Liste aktualisieren"},
        {dialog.start(), QRect(153, 249, 135, 39), "Tarvel starten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(c.control->parentWidget(), &form);
        EXPECT_EQ(c.control->geometry(), c.geometry);
        if (c.caption != nullptr) {
            EXPECT_EQ(static_cast<QPushButton*>(c.control)->text().toStdString(), c.caption);
        }
    }
    // Being the default button is what makes Return start the game.
    EXPECT_TRUE(dialog.start()->isDefault());
    EXPECT_FALSE(dialog.refresh()->isDefault());

    // The window must be active for focus and Tab key clicks to take effect on the offscreen
    // platform.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialog.list()->setFocus();
    std::vector<QWidget*> order = {QApplication::focusWidget()};
    // Three Tabs from the list should pass through refresh and start and then wrap back to the
    // list.
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{dialog.list(), dialog.refresh(), dialog.start(),
                                            dialog.list()}));
    // Tabbing around pressed nothing.
    EXPECT_FALSE(dialog.started);
}

// Read on a 1280x800 desktop: the letters of the list and of the buttons are at least 9 pixels
// high (at 96 dots per inch), and the captions still fit their buttons.
TEST_F(SelectModeWindow, ItsLettersAreAtLeastNinePixelsHighAndTheCaptionsFit) {
    Dialog dialog(settings, modes, "");
    // Converts heights measured at the form's logical DPI to pixels at 96 DPI.
    const double scale = 96.0 / dialog.form->logicalDpiY();
    const QFontMetrics list(dialog.list()->font());
    // A typical entry's inked height must be at least 9 pixels at 96 DPI.
    EXPECT_GE(list.tightBoundingRect(QStringLiteral("1280x800, 32 Bit")).height() * scale, 9);
    for (QPushButton* button : {dialog.refresh(), dialog.start()}) {
        SCOPED_TRACE(button->text().toStdString());
        const QFontMetrics metrics(button->font());
        // "Lt" gives a capital and an ascender, the tallest marks in the captions.
        EXPECT_GE(metrics.tightBoundingRect(QStringLiteral("Lt")).height() * scale, 9);
        // The caption's advance must leave more than 6 pixels of the button's width free.
        EXPECT_LT(metrics.horizontalAdvance(button->text()), button->width() - 6);
    }
}

// Escape neither closes the dialog nor starts a mode.
TEST_F(SelectModeWindow, EscapeKeepsTheDialogOpen) {
    Dialog dialog(settings, modes, "");
    QTest::keyClick(dialog.list(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.form->isVisible());
    EXPECT_EQ(dialog.closedCount, 0);
    EXPECT_FALSE(dialog.started);
}

// The source opens at load and stays open after a start, until the dialog is destroyed. A close
// from the close box releases it at once and emits closed. The counts add up over both blocks,
// because the same source serves both dialogs.
TEST_F(SelectModeUnload, ModeSourceIsHeldFromLoadToUnload) {
    {
        Dialog dialog(settings, modes, "");
        EXPECT_TRUE(modes.isOpen());
        dialog.click(dialog.start());
        ASSERT_TRUE(dialog.started);
        // Started but not yet unloaded: the main window unloads the dialog.
        EXPECT_TRUE(modes.isOpen());
    }
    EXPECT_EQ(modes.opens, 1);
    EXPECT_EQ(modes.closes, 1);

    {
        Dialog dialog(settings, modes, "/config");
        // close() returns true, so the close was accepted and not refused.
        EXPECT_TRUE(dialog.form->close());
        EXPECT_EQ(dialog.closedCount, 1);
        EXPECT_FALSE(dialog.started);
        EXPECT_FALSE(modes.isOpen());
    }
    EXPECT_EQ(modes.opens, 2);
    EXPECT_EQ(modes.closes, 2);
    EXPECT_FALSE(modes.enumeratedWhileClosed);
}

// Looks up a button without any expectation; a missing name gives nullptr.
QPushButton* button(FrmSelectMode& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// With a valid Default and no "/config", the mode comes back without opening the source or
// creating a dialog, even though no list is stored.
TEST(RunSelectMode, StoredDefaultStartsAtOnceWithoutTheDialog) {
    StoreFolder settings;
    settings.fill({{"Default", "1024x768, 32 Bit"}});
    ScriptedModes modes;
    EXPECT_EQ(runSelectMode("tarvel", "", settings.displayModes(), modes), mode(1024, 768, 32));
    EXPECT_EQ(modes.opens, 0);
    EXPECT_EQ(DialogScript::shownDialog(), nullptr);
}

// "/CONFIG" forces the dialog despite the stored Default. The load selects 640x480x16 (mode2), and
// the script clicks Start once the event loop is idle; the source is opened and closed once, and
// no dialog is left behind.
TEST(RunSelectMode, ReturnsTheModeStartedFromTheDialog) {
    StoreFolder settings;
    settings.fill({{"Default", "1024x768, 32 Bit"}});
    settings.fill({kListHeader, {"mode1", "1024x768, 32 Bit"}, {"mode2", "640x480, 16 Bit"}});
    ScriptedModes modes;
    DialogScript script(modes, DialogScript::When::WhenIdle, [](FrmSelectMode& form) {
        QTest::mouseClick(button(form, "cmdStart"), Qt::LeftButton);
    });
    EXPECT_EQ(runSelectMode("tarvel", "/CONFIG", settings.displayModes(), modes),
              mode(640, 480, 16));
    EXPECT_TRUE(script.ranStep);
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(modes.opens, 1);
    EXPECT_EQ(modes.closes, 1);
    EXPECT_EQ(DialogScript::shownDialog(), nullptr);
}

// Case by case, the dialog is closed or a signal is raised either when idle or at the first chance
// during the refresh. The refresh still finishes and stores both modes, and runSelectMode returns
// no mode.
TEST(RunSelectMode, ClosingTheDialogOrAQuitSignalChoosesNothing) {
    // Closed once the dialog is idle, and closed while its first refresh is still going on: the
    // refresh completes, so the next start finds the whole list. SIGTERM and SIGINT close it as
    // the close box does.
    quitsignal::install();
    struct Case {
        const char* what;
        DialogScript::When when;
        int signal; // 0: the close box
    };
    const Case cases[] = {
        {"closed when idle", DialogScript::When::WhenIdle, 0},
        {"closed during the refresh", DialogScript::When::AtFirstChance, 0},
        {"SIGTERM when idle", DialogScript::When::WhenIdle, SIGTERM},
        {"SIGINT during the refresh", DialogScript::When::AtFirstChance, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears any quit request left by the previous case, which would otherwise end the next
        // dialog before it starts.
        quitsignal::reset();
        StoreFolder settings;
        ScriptedModes modes;
        modes.list = {{640, 480, 16}, {800, 600, 32}};
        DialogScript script(modes, c.when, [&c](FrmSelectMode& form) {
            if (c.signal != 0) {
                std::raise(c.signal);
            } else {
                form.close();
            }
        });
        EXPECT_EQ(runSelectMode("tarvel", "", settings.displayModes(), modes), std::nullopt);
        EXPECT_TRUE(script.ranStep);
        EXPECT_FALSE(script.timedOut);
        EXPECT_EQ(modes.closes, 1);
        EXPECT_FALSE(modes.enumeratedWhileClosed);
        EXPECT_EQ(
            settings.section(),
            (Entries{kListHeader, {"mode1", "640x480, 16 Bit"}, {"mode2", "800x600, 32 Bit"}}));
        EXPECT_EQ(DialogScript::shownDialog(), nullptr);
    }
    quitsignal::reset();
}

// A quit requested before the call returns no mode without opening the source or writing anything
// to the store.
TEST(RunSelectMode, AQuitRequestBeforeTheDialogShowsNone) {
    quitsignal::install();
    std::raise(SIGTERM);
    StoreFolder settings;
    ScriptedModes modes;
    EXPECT_EQ(runSelectMode("tarvel", "", settings.displayModes(), modes), std::nullopt);
    EXPECT_EQ(modes.opens, 0);
    EXPECT_TRUE(settings.section().empty());
    // Reset so the pending request does not reach later tests.
    quitsignal::reset();
}

} // namespace
} // namespace tarvel
