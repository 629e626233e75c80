/*
 * A row of three labelled fields edits the document's name, gravity and background image. User
 * edits reach the document's setters through the connected lambdas. refresh() writes the document
 * back into the fields with refreshing_ set, so those changes are not sent back as edits. Until
 * setDocument() gives a document, edits go nowhere.
 */
#include "editor/level_fields.h"

#include "editor/model/editor_document.h"
#include "editor/model/translated_text.h"
#include "levels/tile.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvel::editor {

LevelFields::LevelFields(QWidget* parent)
    : QWidget(parent), name_(new QLineEdit(this)), grav_(new QDoubleSpinBox(this)),
      bgImg_(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto label = [this, layout](const char* text, QWidget* field) {
        auto* l = new QLabel(qTranslated(text), this);
        // The buddy makes the "&" mnemonic in the label focus its field.
        l->setBuddy(field);
        layout->addWidget(l);
        layout->addWidget(field);
    };
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(static_cast<int>(kMaxNameBytes));
    label(translatable("&Name:"), name_);
    grav_->setObjectName(QStringLiteral("grav"));
    grav_->setRange(kMinGrav, kMaxGrav);
    grav_->setDecimals(1);
    grav_->setToolTip(qTranslated("Schwerkraft in Hundertsteln (Grav=); ab %1 kann niemand "
                                  "springen")
                          .arg(kJumpGravLimit * 100));
    label(translatable("&Schwerkraft:"), grav_);
    bgImg_->setObjectName(QStringLiteral("bgimg"));
    bgImg_->addItem(qTranslated("keiner"), 0);
    bgImg_->addItem(qTranslated("Bild 1"), 1);
    bgImg_->addItem(qTranslated("Bild 2"), 2);
    label(translatable("&Hintergrund:"), bgImg_);
    // Item 1 is the name field, which takes the spare width.
    layout->setStretch(1, 1);

    // textEdited comes only from typing, not from setText() in refresh().
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (document_ != nullptr && !refreshing_) {
            document_->setName(text.toStdString());
        }
    });
    connect(grav_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (document_ != nullptr && !refreshing_) {
            document_->setGrav(value);
        }
    });
    connect(bgImg_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, for no current item, is not a background.
        if (document_ != nullptr && !refreshing_ && index >= 0) {
            document_->setBgImg(bgImg_->itemData(index).toInt());
        }
    });
}

void LevelFields::setDocument(EditorDocument* document) {
    document_ = document;
    refresh();
}

void LevelFields::refresh() {
    if (document_ == nullptr) {
        return;
    }
    refreshing_ = true;
    const LevelContent& content = document_->content();
    const QString name = QString::fromStdString(content.name);
    // Setting only on a difference keeps the cursor where it is when nothing changed.
    if (name_->text() != name) {
        name_->setText(name);
    }
    // A file may hold a gravity outside the field's range (nan reads as 0): the game plays it
    // as it is, so the field says it instead of showing its nearest limit.
    const bool gravInRange = content.grav >= kMinGrav && content.grav <= kMaxGrav;
    // A spin box shows its special value text in place of its minimum. An out-of-range gravity is
    // therefore shown as that text with the field set to kMinGrav, and an in-range value gets an
    // empty text back.
    grav_->setSpecialValueText(gravInRange ? QString()
                                           : qTranslated("%1 (außerhalb von %2 bis %3)")
                                                 .arg(content.grav)
                                                 .arg(kMinGrav)
                                                 .arg(kMaxGrav));
    grav_->setValue(gravInRange ? content.grav : kMinGrav);
    const int index = bgImg_->findData(content.bgimg);
    if (index < 0) {
        // A file may name a background the game does not have: shown as it is.
        bgImg_->addItem(qTranslated("Bild %1").arg(content.bgimg), content.bgimg);
        bgImg_->setCurrentIndex(bgImg_->count() - 1);
    } else {
        // The combo box's change signal fires here too, but refreshing_ keeps it from calling
        // setBgImg().
        bgImg_->setCurrentIndex(index);
    }
    refreshing_ = false;
}

} // namespace tarvel::editor
