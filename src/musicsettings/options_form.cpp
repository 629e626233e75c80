#include "musicsettings/options_form.h"

#include "common/language.h"
#include "common/twips.h"
#include "musicsettings/folder_list.h"
#include "musicsettings/volumes.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace tunewick {

namespace {

using tarvel::pixels;

QRect twipsRect(int left, int top, int width, int height) {
    return tarvel::twipsRect<QRect>(left, top, width, height);
}

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor grey(128, 128, 128);

// One colour for every state, so a disabled control shows the colour chosen for it.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QPalette blackPalette() {
    QPalette palette;
    for (QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
        palette.setColor(role, black);
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::BrightText, QPalette::HighlightedText}) {
        palette.setColor(role, white);
    }
    // The raised and sunken edges of the classic controls, visible on black.
    palette.setColor(QPalette::Light, white);
    palette.setColor(QPalette::Midlight, QColor(192, 192, 192));
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(QPalette::Dark, grey);
    palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    return palette;
}

QFont sansSerif(bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// The classic bevelled controls, drawn the same on every desktop. Grey text stays plain grey
// when a control is disabled, instead of being embossed.
class FormStyle : public QProxyStyle {
  public:
    FormStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_EtchDisabledText || hint == SH_DitherDisabledText) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A frame without a caption keeps its top line where a caption's middle would be, so that the
// option button lying over it reads as its title.
class CaptionlessFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
    }
};

} // namespace

FrmOptions::FrmOptions(tarvel::MusicSettings settings, const QStringList& volumes, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)), volumes_(volumes) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QString::fromUtf8(tarvel::translated("Einstellungen")));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tunewick.png")));
    // A fixed tool window with only the close button; a tool window stays out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(pixels(6255), pixels(3855));
    // Centred on the screen with the pointer. Placed here rather than left to the dialog's own
    // guess, which assumes a window frame of a typical size and is off without one.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    setPalette(blackPalette());
    setAutoFillBackground(true);
    setFont(sansSerif(false));

    frabgMusic =
        new QGroupBox(QString::fromUtf8(tarvel::translated("Hintergrundmusikeinstellungen")), this);
    frabgMusic->setObjectName(QStringLiteral("frabgMusic"));
    frabgMusic->setGeometry(twipsRect(120, 120, 6015, 3135));
    frabgMusic->setFont(sansSerif(true));

    fraMusic = new CaptionlessFrame(frabgMusic);
    fraMusic->setObjectName(QStringLiteral("fraMusic"));
    fraMusic->setGeometry(twipsRect(120, 480, 5655, 2415));
    fraMusic->setFont(sansSerif(false));

    addMusicOptions();

    Dir1 = new FolderList(fraMusic);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twipsRect(240, 360, 5175, 1440));
    connect(Dir1, &FolderList::pathChanged, this, [this] { showVolumeOfPath(); });

    Drive1 = new QComboBox(fraMusic);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(240, 1800, 5175, 315));
    for (const QString& volume : volumes) {
        Drive1->addItem(volume, volume);
    }
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4560, 3360, 1575, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    applyFormStyle();

    Form_Load();
}

void FrmOptions::addMusicOptions() {
    const std::array<QString, 2> captions = {
        QString::fromUtf8(tarvel::translated("Keine Musik verwenden")),
        QString::fromUtf8(tarvel::translated("Musikdateien aus diesem Verzeichnis spielen"))};
    const std::array<QRect, 2> places = {twipsRect(240, 240, 5535, 255),
                                         twipsRect(240, 480, 4215, 255)};
    for (int index = 1; index <= 2; ++index) {
        auto* option = new QRadioButton(captions[index - 1], frabgMusic);
        option->setObjectName(QStringLiteral("optMusic(%1)").arg(index));
        option->setGeometry(places[index - 1]);
        option->setFont(sansSerif(true));
        // Covers the frame line behind its caption.
        option->setAutoFillBackground(true);
        // The round indicator is white inside with a black dot, as on a grey form.
        setColour(option, QPalette::Base, white);
        setColour(option, QPalette::Text, black);
        option->raise();
        // Selecting an option from code counts as a click, as a click by the user does.
        connect(option, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked) {
                optMusic_Click(index);
            }
        });
        optMusic_[index - 1] = option;
    }
}

void FrmOptions::applyFormStyle() {
    // Created last, so it outlives the controls that draw with it.
    auto* style = new FormStyle;
    style->setParent(this);
    setStyle(style);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setStyle(style);
    }
    // The font's stand-in can be wider than the designed font: a caption that would be cut off
    // grows to the right, as far as the options' common right margin.
    const int widest = frabgMusic->width() - 2 * pixels(240);
    for (QRadioButton* option : optMusic_) {
        const int needed = std::min(option->sizeHint().width(), widest);
        if (option->width() < needed) {
            option->resize(needed, option->height());
        }
    }
}

void FrmOptions::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button, so Escape does nothing; Enter still presses OK.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmOptions::Form_Load() {
    const QString stored = QString::fromStdString(settings_.musicFolder());
    // Without a stored folder the list starts at home, ready for the other option.
    Dir1->setPath(nearestReadableFolder(QDir::homePath()));
    const int chosen = stored.isEmpty() || stored == QLatin1String("none") ? 1 : 2;
    optMusic(chosen)->setChecked(true);
    // The keyboard starts on the chosen option, as it does on entering the group.
    optMusic(chosen)->setFocus();
    if (chosen == 2) {
        // A folder that has gone since: its nearest parent that is still there.
        Dir1->setPath(nearestReadableFolder(stored));
    }
}

void FrmOptions::optMusic_Click(int) {
    fraMusic->setEnabled(optMusic(2)->isChecked());
    for (int index = 1; index <= 2; ++index) {
        setColour(optMusic(index), QPalette::WindowText,
                  optMusic(index)->isChecked() ? white : grey);
    }
    const QColor listText = fraMusic->isEnabled() ? white : grey;
    setColour(Dir1, QPalette::Text, listText);
    setColour(Dir1, QPalette::HighlightedText, listText);
    setColour(Drive1, QPalette::Text, listText);
}

void FrmOptions::Drive1_Change() {
    // A volume that cannot be read (no medium, gone, no permission) changes nothing.
    if (!Dir1->setPath(Drive1->currentData().toString())) {
        showVolumeOfPath();
    }
}

void FrmOptions::cmdOK_Click() {
    const QString value = optMusic(1)->isChecked() ? QString() : Dir1->path();
    if (!settings_.setMusicFolder(value.toStdString())) {
        // Closing now would lose the choice while looking as if it had been kept.
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    QString::fromUtf8(tarvel::translated(
                                        "Die Einstellung konnte nicht gespeichert werden.")),
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    accept();
}

void FrmOptions::showVolumeOfPath() {
    const QSignalBlocker quiet(Drive1);
    Drive1->setCurrentIndex(Drive1->findData(volumeContaining(volumes_, Dir1->path())));
}

} // namespace tunewick
