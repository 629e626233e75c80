#include "frontend/dialog/frm_select_mode.h"

#include "common/language.h"
#include "common/twips.h"
#include "frontend/dialog/mode_source.h"
#include "frontend/dialog/select_mode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvel {

namespace {

// The dialog is laid out in twips, a fifth larger than they would make it at 15 twips to the
// pixel: its letters are then at least 9 pixels high on a desktop of 96 dots per inch (a
// 1280x800 panel's), and its captions still fit their buttons.
constexpr int kScaleFifths = 6;

int scaledPixels(int twips) {
    return pixels(twips * kScaleFifths / 5);
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(scaledPixels(left), scaledPixels(top), scaledPixels(width), scaledPixels(height));
}

const QString kMode640x480x16 = QStringLiteral("640x480, 16 Bit");

} // namespace

FrmSelectMode::FrmSelectMode(DisplayModeSettings settings, ModeSource& modes,
                             std::string commandLine, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)), modes_(modes),
      commandLine_(std::move(commandLine)) {
    setObjectName(QStringLiteral("frmSelectMode"));
    setWindowTitle(QString::fromUtf8(translated("Tarvel - Grafikmodus wählen")));
    // A small fixed tool window with only the close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(scaledPixels(3720), scaledPixels(3630));
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }

    // A small fixed face, so the captions fit their buttons whatever the desktop's font.
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setStyleHint(QFont::SansSerif);
    face.setPointSizeF(8.25 * kScaleFifths / 5);
    setFont(face);

    lstModes = new QListWidget(this);
    lstModes->setObjectName(QStringLiteral("lstModes"));
    lstModes->setGeometry(twipsRect(120, 120, 3495, 2985));
    lstModes->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lstModes, &QListWidget::itemSelectionChanged, this, [this] { lstModes_Click(); });

    cmdRefresh = new QPushButton(QString::fromUtf8(translated("Liste aktualisieren")), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setGeometry(twipsRect(120, 3120, 1695, 495));
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });

    cmdStart = new QPushButton(QString::fromUtf8(translated("Tarvel starten")), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(twipsRect(1920, 3120, 1695, 495));
    cmdStart->setDefault(true);
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });

    setTabOrder(lstModes, cmdRefresh);
    setTabOrder(cmdRefresh, cmdStart);
    lstModes_Click();
}

FrmSelectMode::~FrmSelectMode() {
    Form_Unload();
}

void FrmSelectMode::Form_Load() {
    modes_.open();
    loaded_ = true;
    // A default that cannot be applied brings up the dialog, so that the player can choose anew.
    const std::string d = settings_.defaultMode();
    if (!d.empty() && !asksForDialog(commandLine_) && starttarvel(d)) {
        return;
    }
    show();
    if (!settings_.hasModeList()) {
        cmdRefresh_Click();
    } else {
        fillFromStore();
    }
}

void FrmSelectMode::Form_Unload() {
    // Closed while the list is being filled: the refresh finishes first, so that the stored list
    // is whole for the next start.
    if (refreshing_) {
        unloadAfterRefresh_ = true;
        return;
    }
    if (loaded_) {
        modes_.close();
        loaded_ = false;
    }
}

void FrmSelectMode::fillFromStore() {
    for (const auto& [key, value] : settings_.entries()) {
        if (!DisplayModeSettings::isMode(key)) {
            continue;
        }
        const QString text = QString::fromStdString(value);
        lstModes->addItem(text);
        if (text == kMode640x480x16) {
            lstModes->setCurrentRow(lstModes->count() - 1);
        }
    }
}

void FrmSelectMode::cmdRefresh_Click() {
    // The message processing below could bring a second click here; one refresh at a time.
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    settings_.startModeList();
    lstModes->clear();
    QCoreApplication::processEvents();

    const QPoint place = pos();
    const QSize size = this->size();
    const bool listHadFocus = lstModes->hasFocus();
    lstModes->hide();
    const std::vector<ScreenMode> found = modes_.modes();
    for (std::size_t n = 0; n < found.size(); ++n) {
        const ScreenMode& mode = found[n];
        if (mode.bits > 8) {
            const std::string text = displayModeText(mode.width, mode.height, mode.bits);
            lstModes->addItem(QString::fromStdString(text));
            settings_.addMode(n + 1, text);
            if (mode.width == 640 && mode.height == 480 && mode.bits == 16) {
                lstModes->setCurrentRow(lstModes->count() - 1);
            }
        }
        QCoreApplication::processEvents();
    }
    lstModes->show();
    if (listHadFocus) {
        lstModes->setFocus();
    }
    move(place);
    resize(size);
    refreshing_ = false;
    if (unloadAfterRefresh_) {
        unloadAfterRefresh_ = false;
        Form_Unload();
    }
}

void FrmSelectMode::cmdStart_Click() {
    const QList<QListWidgetItem*> selected = lstModes->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    if (!starttarvel(selected.front()->text().toStdString())) {
        QApplication::beep();
    }
}

void FrmSelectMode::lstModes_Click() {
    cmdStart->setEnabled(!lstModes->selectedItems().isEmpty());
}

bool FrmSelectMode::starttarvel(const std::string& screenmode) {
    // Once started, the game is on its way; a late click changes nothing.
    if (started_) {
        return true;
    }
    const std::optional<DisplayMode> mode = usableDisplayMode(screenmode);
    if (!mode) {
        return false;
    }
    started_ = true;
    hide();
    emit started(*mode);
    return true;
}

void FrmSelectMode::padAction(DialogPadAction action) {
    // The refresh processes messages, and with them the pad's next polls: nothing acts on a
    // list being filled.
    if (refreshing_ || started_) {
        return;
    }
    const int count = lstModes->count();
    // The list's current entry is not always selected (Qt makes the first one current as the
    // list fills): the first move selects it without moving on.
    const QList<QListWidgetItem*> selected = lstModes->selectedItems();
    const int current = lstModes->currentRow();
    switch (action) {
    case DialogPadAction::Up:
    case DialogPadAction::Down:
        if (count > 0) {
            const int step = action == DialogPadAction::Up ? -1 : 1;
            const int row = selected.isEmpty() ? std::max(current, 0)
                                               : std::clamp(current + step, 0, count - 1);
            lstModes->setCurrentRow(row);
            lstModes->scrollToItem(lstModes->currentItem());
        }
        break;
    case DialogPadAction::Start:
        if (cmdStart->isEnabled()) {
            cmdStart_Click();
        }
        break;
    case DialogPadAction::Quit:
        close();
        break;
    case DialogPadAction::Refresh:
        cmdRefresh_Click();
        break;
    case DialogPadAction::None:
        break;
    }
}

void FrmSelectMode::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        Form_Unload();
        if (!started_) {
            emit closed();
        }
    }
}

void FrmSelectMode::keyPressEvent(QKeyEvent* event) {
    // The dialog has no cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvel
