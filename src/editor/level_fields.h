#pragma once
// Name (Nam=), gravity (Grav=) and background (BgImg=) above the map, within the game's limits.
// Typing changes the document through its commands; undo and redo show in the fields.

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace tarvel::editor {

class EditorDocument;

class LevelFields : public QWidget {
    Q_OBJECT
  public:
    explicit LevelFields(QWidget* parent = nullptr);

    // The document the fields show and change; null shows nothing.
    void setDocument(EditorDocument* document);
    // Shows the document's values without changing it.
    void refresh();

    QDoubleSpinBox* gravField() const { return grav_; }

  private:
    EditorDocument* document_ = nullptr;
    QLineEdit* name_;
    QDoubleSpinBox* grav_;
    QComboBox* bgImg_;
    bool refreshing_ = false;
};

} // namespace tarvel::editor
