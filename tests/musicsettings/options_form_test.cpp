// The music settings window, driven through its controls as a user would.

#include "musicsettings/folder_list.h"
#include "musicsettings/folder_tree.h"
#include "musicsettings/options_form.h"
#include "musicsettings/qt_print.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tunewick {
namespace {

using testing::FolderTree;

// The two text colours the window gives its captions and lists: white for the active choice, grey
// for the inactive one.
const QColor white(255, 255, 255);
const QColor grey(128, 128, 128);

// The window and its controls, found by their names.
struct Window {
    // The helpers below look each control up by object name on every call, rather than keeping
    // pointers.
    std::unique_ptr<FrmOptions> form;

    // `findChild` searches the whole widget tree below the form. A missing name records a
    // non-fatal failure and yields nullptr.
    template <typename T> T* control(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Index 1 picks the first option, and every other index picks the second.
    QRadioButton* opt(int index) const {
        return control<QRadioButton>(index == 1 ? "optMusic(1)" : "optMusic(2)");
    }
    QGroupBox* fraMusic() const { return control<QGroupBox>("fraMusic"); }
    FolderList* dir() const { return control<FolderList>("Dir1"); }
    QComboBox* drive() const { return control<QComboBox>("Drive1"); }
    QPushButton* ok() const { return control<QPushButton>("cmdOK"); }

    // Exactly one row must carry that text. With no match, `value(0)` gives nullptr.
    QListWidgetItem* entry(const QString& name) const {
        const QList<QListWidgetItem*> items = dir()->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        return items.value(0);
    }
    // Scrolling first brings the row into the viewport, so its centre is a point a click can
    // reach.
    QPoint entryPoint(const QString& name) const {
        QListWidgetItem* item = entry(name);
        dir()->scrollToItem(item);
        return dir()->visualItemRect(item).center();
    }
    void clickEntry(const QString& name) const {
        // Item views take mouse input on their viewport, so the click goes there in viewport
        // coordinates.
        QTest::mouseClick(dir()->viewport(), Qt::LeftButton, {}, entryPoint(name));
    }
    // Press, release, double-click, release: what the window system delivers.
    void doubleClickEntry(const QString& name) const {
        const QPoint point = entryPoint(name);
        QTest::mouseClick(dir()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(dir()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(dir()->viewport(), Qt::LeftButton, {}, point);
    }
    void clickOption(int index) const;
    // Volumes are found by item data, not by shown text. `ASSERT_GE` returns only from this
    // helper, so the calling test goes on after a failure.
    void chooseVolume(const QString& volume) const {
        const int index = drive()->findData(volume);
        ASSERT_GE(index, 0) << volume.toStdString();
        drive()->setCurrentIndex(index);
    }
};

// A fresh folder tree with its own settings store; "@" in a value stands for the tree, so that
// the tables can name its folders.
struct Scene {
    // A value such as "@music/Jazz" becomes `tree.path("music/Jazz")`, and text without "@" passes
    // unchanged.
    QString resolve(const std::string& value) const {
        const QString text = QString::fromStdString(value);
        return text.startsWith('@') ? tree.path(text.mid(1)) : text;
    }

    // `nullopt` writes nothing at all, which lets tests tell "nothing stored" apart from a stored
    // empty text.
    void storeValue(const std::optional<std::string>& value) {
        if (value) {
            ASSERT_TRUE(store.set("Settings", "MusicPath", resolve(*value).toStdString()));
        }
    }
    // Read back through a store of its own, the way the game reads it.
    std::optional<std::string> storedValue() const {
        // A fresh store on the same folder and name sees only what was written. The default starts
        // with a control byte, so no stored path equals it and it marks the key as absent.
        const tarvel::SettingsStore reader(tree.config().toStdString(), "WEXA2003");
        const std::string missing = "\x01missing";
        const std::string value = reader.get("Settings", "MusicPath", missing);
        return value == missing ? std::nullopt : std::optional(value);
    }

    // Offered as a volume in the drop-down, but expected to be unreadable.
    QString unreadableVolume() const { return tree.path("kein-medium"); }
    // The home folder is a volume of its own, so that the drop-down shows a long text there.
    QStringList volumes() const { return {"/", tree.home(), tree.music(), unreadableVolume()}; }

    // Builds the window from the music settings read out of `from` and from the fixed volume list,
    // then shows it. It waits for exposure because clicks and pixel grabs need a window on screen.
    Window open(const tarvel::SettingsStore& from) const {
        Window window{std::make_unique<FrmOptions>(tarvel::MusicSettings(from), volumes())};
        window.form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
        return window;
    }
    // Most tests use the scene's own store, while the failed-store test passes a blocked one.
    Window open() { return open(store); }

    // `tree` must be declared before `store`, because members are built in declaration order and
    // `store`'s initializer calls `tree.config()`.
    FolderTree tree;
    tarvel::SettingsStore store{tree.config().toStdString(), "WEXA2003"};
};

TEST(OptionsForm, LayoutCaptionsAndWindowKind) {
    Scene scene;
    Window w = scene.open();
    FrmOptions& form = *w.form;
    EXPECT_EQ(form.objectName(), "frmOptions");
    EXPECT_EQ(form.windowTitle(), "Einstellungen");
    EXPECT_FALSE(form.windowIcon().pixmap(32).isNull());
    EXPECT_EQ(form.size(), QSize(417, 257));
    // Equal minimum and maximum sizes fix the window at 417 by 257.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    // `WindowType_Mask` keeps only the window-type bits, because the hint flags share the same
    // word.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QRect screen = form.screen()->availableGeometry();
    // Centred, give or take the window frame's thickness.
    const QSize frame = form.frameGeometry().size() - form.size();
    // This is the Manhattan distance between the window's centre and the screen's centre. It may
    // not exceed the frame's extra width plus its extra height plus one pixel for rounding.
    EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(),
              frame.width() + frame.height() + 1);

    struct Case {
        const char* name;
        const char* parent;
        QRect geometry;
        QString caption;
        bool bold;
    };
    // Each geometry is relative to the parent named in its case.
    const std::vector<Case> cases = {
        {"frabgMusic", "frmOptions", {8, 8, 401, 209}, "Hintergrundmusikeinstellungen", true},
        {"optMusic(1)", "frabgMusic", {16, 16, 369, 17}, "Keine Musik verwenden", true},
        {"optMusic(2)",
         "frabgMusic",
         {16, 32, 281, 17},
         "Musikdateien aus diesem Verzeichnis spielen",
         true},
        {"fraMusic", "frabgMusic", {8, 32, 377, 161}, "", false},
        {"Dir1", "fraMusic", {16, 24, 345, 96}, "", false},
        {"Drive1", "fraMusic", {16, 120, 345, 21}, "", false},
        {"cmdOK", "frmOptions", {304, 224, 105, 25}, "OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QWidget* widget = w.control<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), c.parent);
        if (qobject_cast<const QRadioButton*>(widget)) {
            // A caption wider in the font's stand-in grows to the right, up to the margin.
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            EXPECT_EQ(widget->height(), c.geometry.height());
            EXPECT_GE(widget->width(), c.geometry.width());
            // Capping the size hint at 369 lets a caption too wide for the margin still pass at
            // full width.
            EXPECT_GE(widget->width(), std::min(widget->sizeHint().width(), 369));
            EXPECT_LE(widget->width(), 369);
        } else {
            EXPECT_EQ(widget->geometry(), c.geometry);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), c.caption);
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            EXPECT_EQ(frame->title(), c.caption);
        }
        EXPECT_EQ(widget->font().family(), "MS Sans Serif");
        EXPECT_EQ(widget->font().pointSizeF(), 8.25);
        EXPECT_EQ(widget->font().bold(), c.bold);
        // Every listed control, frames included, has a black window background.
        EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(0, 0, 0));
    }
    EXPECT_TRUE(w.ok()->isDefault());
    EXPECT_EQ(w.control<QGroupBox>("frabgMusic")->palette().color(QPalette::WindowText), white);
    // The second option's caption lies over the frame's top edge, in front of it.
    const QObjectList& order = w.fraMusic()->parent()->children();
    // Later children are painted over earlier ones, so the second option must come after the frame
    // among their common parent's children.
    EXPECT_GT(order.indexOf(w.opt(2)), order.indexOf(w.fraMusic()));
}

// What the window shows after loading a stored value.
TEST(OptionsForm, LoadSelectsTheOptionTheVolumeAndTheFolder) {
    struct Case {
        const char* label;
        std::optional<std::string> stored;
        int option;
        std::string folder;
        std::string volume;
    };
    // An absent value, an empty text and "none" select no music and open the list at home. The
    // other values select the folder option even when the folder is unusable. The list then opens
    // where `nearestReadableFolder` leads, so "None" and the drive-letter path land at home.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, 1, "@home", "@home"},
        {"empty text", "", 1, "@home", "@home"},
        {"none", "none", 1, "@home", "@home"},
        {"a folder", "@music/Klassik/Bach", 2, "@music/Klassik/Bach", "@music"},
        {"a folder with a trailing slash", "@music/Jazz/", 2, "@music/Jazz", "@music"},
        {"the root folder", "/", 2, "/", "/"},
        {"a vanished folder", "@music/Rock/Weg/Tiefer", 2, "@music/Rock", "@music"},
        {"None is a folder name", "None", 2, "@home", "@home"},
        {"a drive-letter path", "D:\\Musik", 2, "@home", "@home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene;
        scene.storeValue(c.stored);
        Window w = scene.open();

        EXPECT_TRUE(w.opt(c.option)->isChecked());
        // `3 - option` gives the other option: 1 becomes 2 and 2 becomes 1.
        EXPECT_FALSE(w.opt(3 - c.option)->isChecked());
        EXPECT_EQ(w.fraMusic()->isEnabled(), c.option == 2);
        EXPECT_EQ(w.dir()->path(), scene.resolve(c.folder));
        EXPECT_EQ(w.drive()->currentData().toString(), scene.resolve(c.volume));
        // The drop-down's data and shown text are both the full volume path.
        EXPECT_EQ(w.drive()->currentText(), scene.resolve(c.volume));
    }
}

// The colour of the text in a part of a control as it is drawn on black: 255 when it is white,
// 128 when it is grey, 0 when there is none. Edges of glyphs blend with the black, so white text
// is told by any pixel brighter than grey can be.
int textColour(QWidget* widget, const QRect& region) {
    // `grab` renders only the given region of the widget, children included, so each sample covers
    // just the text area.
    const QImage image = widget->grab(region).toImage();
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Taking the brightest channel of any pixel makes the test blind to colour tint and
            // sensitive only to brightness.
            brightest = std::max({brightest, qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    }
    // A value above 128 can only come from white text. Values from 49 to 128 mean grey, and 48 or
    // less counts as no text, which allows for dark blending at glyph edges. For example, a white
    // glyph whose brightest pixel is 200 yields 255, and a grey glyph peaking at 128 yields 128.
    return brightest > 128 ? 255 : brightest > 48 ? 128 : 0;
}

QRect captionArea(QRadioButton* option) {
    QStyleOptionButton style;
    style.initFrom(option);
    style.text = option->text();
    // `SE_RadioButtonContents` is the caption's rectangle without the round indicator, so the
    // indicator's own drawing is not sampled.
    return option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
}

QRect textArea(QComboBox* combo) {
    QStyleOptionComboBox style;
    style.initFrom(combo);
    // `SC_All` has the style lay out every sub-control before it returns the edit field's
    // rectangle, which leaves out the arrow button.
    style.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &style, QStyle::SC_ComboBoxEditField,
                                          combo);
}

// The text of the list's last entry, without its icon: a sub-folder, so not highlighted.
QRect lastEntryText(FolderList* list) {
    QListWidgetItem* item = list->item(list->count() - 1);
    list->scrollToItem(item);
    const int depth = item->data(FolderList::kDepthRole).toInt();
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The left edge moves past 8 pixels per depth level, the small icon and 4 more pixels, so only
    // the entry's text is sampled.
    return list->visualItemRect(item).adjusted(depth * 8 + icon + 4, 0, 0, 0);
}

// On its round indicator: a click beside the caption's text does not hit a radio button.
void Window::clickOption(int index) const {
    // `initFrom` sets the style's rectangle to the button's own, so the indicator rectangle is in
    // the button's coordinates and can be clicked directly.
    QStyleOptionButton style;
    style.initFrom(opt(index));
    const QRect indicator =
        opt(index)->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, opt(index));
    QTest::mouseClick(opt(index), Qt::LeftButton, {}, indicator.center());
}

// `option1`, `option2` and `lists` hold 255 for white or 128 for grey, and `frameEnabled` tells
// whether the folder frame is enabled.
struct Look {
    int option1;
    int option2;
    bool frameEnabled;
    int lists;
    bool operator==(const Look&) const = default;
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << "{" << look.option1 << ", " << look.option2 << ", " << look.frameEnabled << ", "
         << look.lists << "}";
}

// The same look read twice: from the colours the controls were given, and from their pixels.
std::pair<Look, Look> look(const Window& w) {
    const auto colour = [](QWidget* widget, QPalette::ColorRole role) {
        // The red channel is enough because white and grey are both neutral colours.
        return widget->palette().color(role).red();
    };
    const Look given{colour(w.opt(1), QPalette::WindowText), colour(w.opt(2), QPalette::WindowText),
                     w.fraMusic()->isEnabled(), colour(w.dir(), QPalette::Text)};
    // The drop-down's text colour must match the folder list's, since a look keeps only one value
    // for both lists.
    EXPECT_EQ(colour(w.drive(), QPalette::Text), given.lists);
    EXPECT_EQ(w.dir()->isEnabled(), given.frameEnabled);
    EXPECT_EQ(w.drive()->isEnabled(), given.frameEnabled);

    const int dirPixels = textColour(w.dir()->viewport(), lastEntryText(w.dir()));
    // The drop-down's drawn text must also match the list's drawn text, for the same reason.
    EXPECT_EQ(textColour(w.drive(), textArea(w.drive())), dirPixels);
    const Look drawn{textColour(w.opt(1), captionArea(w.opt(1))),
                     textColour(w.opt(2), captionArea(w.opt(2))), w.fraMusic()->isEnabled(),
                     dirPixels};
    return {given, drawn};
}

TEST(OptionsForm, CaptionAndListColoursFollowTheOption) {
    // With no music, the first caption is white, the second grey, the frame disabled and the list
    // text grey. The folder option reverses every one of these.
    const Look noMusic{255, 128, false, 128};
    const Look folder{128, 255, true, 255};
    struct Case {
        std::string stored;
        Look atLoad;
        int click;
        Look afterClick;
    };
    const std::vector<Case> cases = {
        {"none", noMusic, 2, folder},
        {"@music", folder, 1, noMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Scene scene;
        scene.storeValue(c.stored);
        Window w = scene.open();
        // Keep the focus off the controls looked at, so no focus marks are drawn on them.
        w.ok()->setFocus();
        const auto [given, drawn] = look(w);
        EXPECT_EQ(given, c.atLoad);
        EXPECT_EQ(drawn, c.atLoad);

        // The click must change both the assigned palette and the drawn pixels to the other look.
        w.clickOption(c.click);
        w.ok()->setFocus();
        const auto [givenAfter, drawnAfter] = look(w);
        EXPECT_EQ(givenAfter, c.afterClick);
        EXPECT_EQ(drawnAfter, c.afterClick);
    }
}

TEST(OptionsForm, OkStoresTheChoiceAndCloses) {
    using Action = std::function<void(const Scene&, const Window&)>;
    struct Case {
        const char* label;
        std::optional<std::string> stored;
        Action act;
        std::string expected;
    };
    // An expected empty text means the no-music choice is saved as an empty value, whatever was
    // stored before.
    const std::vector<Case> cases = {
        {"no music stores the empty text", "@music/Jazz",
         [](const Scene&, const Window& w) { w.clickOption(1); }, ""},
        {"stored none becomes the empty text", "none", [](const Scene&, const Window&) {}, ""},
        {"nothing stored gives the empty text", std::nullopt, [](const Scene&, const Window&) {},
         ""},
        {"the folder option stores the open folder", "none",
         [](const Scene&, const Window& w) {
             w.clickOption(2);
             // Starting from "none", the list is open at home, so this double-click opens home's
             // sub-folder "Musik".
             w.doubleClickEntry("Musik");
         },
         "@home/Musik"},
        {"a double-click opens a sub-folder", "@music",
         [](const Scene&, const Window& w) { w.doubleClickEntry("Rock"); }, "@music/Rock"},
        {"a double-click opens a folder on the path", "@music/Klassik/Bach",
         [](const Scene&, const Window& w) { w.doubleClickEntry("music"); }, "@music"},
        {"a highlighted folder is not opened", "@music",
         [](const Scene&, const Window& w) { w.clickEntry("Rock"); }, "@music"},
        {"choosing a volume opens its root", "@music/Jazz",
         [](const Scene&, const Window& w) { w.chooseVolume("/"); }, "/"},
        {"choosing the list's own volume opens its root", "@music/Klassik/Bach",
         [](const Scene& s, const Window& w) {
             // Choosing "/" first moves the list away from the music volume. The second choice is
             // then a real change back, and it opens the volume's root rather than the earlier
             // Bach folder.
             w.chooseVolume("/");
             w.chooseVolume(s.tree.music());
         },
         "@music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene;
        scene.storeValue(c.stored);
        Window w = scene.open();
        c.act(scene, w);
        QTest::mouseClick(w.ok(), Qt::LeftButton);
        // The stored value is read through a fresh store. An expected empty text resolves to an
        // empty text.
        EXPECT_EQ(scene.storedValue(), scene.resolve(c.expected).toStdString());
        EXPECT_FALSE(w.form->isVisible());
        // OK closes the window as accepted.
        EXPECT_EQ(w.form->result(), QDialog::Accepted);
    }
}

TEST(OptionsForm, EnterAnywherePressesOk) {
    // The targets are the form itself and each of its controls, and both the main Return key and
    // the keypad Enter are tried on every one.
    const std::vector<const char*> targets = {"frmOptions", "optMusic(1)", "optMusic(2)",
                                              "Dir1",       "Drive1",      "cmdOK"};
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const char* target : targets) {
        for (const auto& [key, modifiers] : keys) {
            SCOPED_TRACE(std::string(target) + (key == Qt::Key_Return ? " Return" : " Enter"));
            Scene scene;
            scene.storeValue("@music");
            Window w = scene.open();
            // Enter on the list must not open the folder it highlights.
            w.clickEntry("Rock");
            QWidget* widget =
                std::string(target) == "frmOptions" ? w.form.get() : w.control<QWidget>(target);
            ASSERT_NE(widget, nullptr);
            QTest::keyClick(widget, key, modifiers);
            EXPECT_FALSE(w.form->isVisible());
            // OK stores the open music folder even though "Rock" was highlighted when the key was
            // pressed.
            EXPECT_EQ(scene.storedValue(), scene.resolve("@music").toStdString());
        }
    }
}

TEST(OptionsForm, ClosingOrEscapeStoresNothing) {
    const std::vector<std::optional<std::string>> storedValues = {std::nullopt, "@music/Jazz"};
    for (const std::optional<std::string>& stored : storedValues) {
        SCOPED_TRACE(stored.value_or("nothing stored"));
        Scene scene;
        scene.storeValue(stored);
        const std::optional<std::string> before = scene.storedValue();
        Window w = scene.open();
        // Clicking the option opposite to the stored state makes an unsaved change that must not
        // be written.
        w.clickOption(stored ? 1 : 2);

        // Escape on the list must neither close the window nor store anything.
        QTest::keyClick(w.dir(), Qt::Key_Escape);
        EXPECT_TRUE(w.form->isVisible());

        EXPECT_TRUE(w.form->close());
        EXPECT_FALSE(w.form->isVisible());
        EXPECT_EQ(w.form->result(), QDialog::Rejected);
        // `before` was read before the window opened, so a write made while opening or while
        // closing would show here.
        EXPECT_EQ(scene.storedValue(), before);
    }
}

TEST(OptionsForm, UnreadableVolumeLeavesTheFolderListAsItWas) {
    Scene scene;
    scene.storeValue("@music/Rock");
    Window w = scene.open();
    // Collects only each row's folder data, as a snapshot to compare after the failed volume
    // choice.
    const auto listed = [&w] {
        std::vector<QString> folders;
        for (int row = 0; row < w.dir()->count(); ++row) {
            folders.push_back(w.dir()->item(row)->data(FolderList::kFolderRole).toString());
        }
        return folders;
    };
    const std::vector<QString> before = listed();

    // Setting the index directly emits the same change a user's choice does.
    w.chooseVolume(scene.unreadableVolume());

    EXPECT_EQ(w.dir()->path(), scene.tree.path("music/Rock"));
    EXPECT_EQ(listed(), before);
    // The drop-down goes back to the volume the list is on, and nothing is reported.
    EXPECT_EQ(w.drive()->currentData().toString(), scene.tree.music());
    EXPECT_EQ(w.form->findChild<QMessageBox*>(), nullptr);
    EXPECT_TRUE(w.form->isVisible());

    QTest::mouseClick(w.ok(), Qt::LeftButton);
    // The list stays usable after the failure: OK stores the folder it was still showing.
    EXPECT_EQ(scene.storedValue(), scene.tree.path("music/Rock").toStdString());
}

TEST(OptionsForm, FailedStoreKeepsTheWindowOpenAndSaysSo) {
    Scene scene;
    // A configuration "folder" that is a file: nothing can be written below it.
    const QString blocked = scene.tree.path("config-file");
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Points the store at a plain file used as its configuration folder.
    tarvel::SettingsStore blockedStore(blocked.toStdString(), "WEXA2003");
    Window w = scene.open(blockedStore);
    // Switching to the folder option is a change that needs a write, and that write must fail.
    w.clickOption(2);
    QTest::mouseClick(w.ok(), Qt::LeftButton);

    // A failed save keeps the window open and shows a message box as a child of the form.
    EXPECT_TRUE(w.form->isVisible());
    const auto* box = w.form->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Die Einstellung konnte nicht gespeichert werden.");
}

} // namespace
} // namespace tunewick
