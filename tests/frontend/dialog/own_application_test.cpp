// The dialog and the message box started by a program that has no QApplication of its own yet,
// as the game is.

#include "frontend/dialog/dialog_support.h"
#include "frontend/dialog/frm_select_mode.h"
#include "frontend/dialog/message_box.h"
#include "frontend/dialog/select_mode.h"
#include "platform/temp_folder.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace tarvel {
namespace {

using testing::ScopedEnv;
using testing::ScriptedModes;
using testing::StoreFolder;

TEST(RunSelectModeAlone, DialogBringsItsOwnApplicationAndTakesItAway) {
    ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    // Qt takes the C locale from the environment when it starts; the game must get back the
    // one it had.
    ScopedEnv locale("LC_ALL", "C.UTF-8");
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(QApplication::instance(), nullptr);

    StoreFolder settings;
    ScriptedModes modes;
    modes.list = {{800, 600, 32}, {640, 480, 16}};
    testing::DialogScript script(
        modes, testing::DialogScript::When::WhenIdle, [](FrmSelectMode& form) {
            QTest::mouseClick(form.findChild<QPushButton*>("cmdStart"), Qt::LeftButton);
        });
    const std::optional<DisplayMode> chosen =
        runSelectMode("tarvel", "Level 5 -platform xcb", settings.displayModes(), modes);
    EXPECT_TRUE(script.ranStep);
    EXPECT_FALSE(script.timedOut);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (DisplayMode{640, 480, 16}));
    EXPECT_EQ(QApplication::instance(), nullptr);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), "C");
    EXPECT_EQ(modes.closes, 1);
}

TEST(RunSelectModeAlone, InvisibleStartNeedsNoWindowSystem) {
    // A platform that does not exist: creating a QApplication here would abort the program.
    ScopedEnv platform("QT_QPA_PLATFORM", "no-such-platform");
    StoreFolder settings;
    settings.fill({{"Default", "800x600, 16 Bit"}});
    ScriptedModes modes;
    EXPECT_EQ(runSelectMode("tarvel", "", settings.displayModes(), modes),
              (DisplayMode{800, 600, 16}));
    EXPECT_EQ(QApplication::instance(), nullptr);
    EXPECT_EQ(modes.opens, 0);
}

TEST(QtMessageBoxAlone, ShowsNothingWhereNobodyWouldSeeIt) {
    // SDL's box gets its chance instead; a box shown here would wait for a click forever.
    for (const char* windowless : {"offscreen", "minimal"}) {
        SCOPED_TRACE(windowless);
        ScopedEnv platform("QT_QPA_PLATFORM", windowless);
        EXPECT_FALSE(showQtMessageBox("tarvel", "Grafikmodus nicht erlaubt."));
        EXPECT_EQ(QApplication::instance(), nullptr);
    }
}

} // namespace
} // namespace tarvel
