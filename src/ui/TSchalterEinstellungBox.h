// The box "Schalter/Taster Einstellung" of the plan editor for a switch panel: the accessory
// list, "Taster" / "AN/AUS", the caption, the preview, the font, colour and picture keys with the
// picture choice ("PicturePanel"), "Ok", "Abbrechen" and "Löschen". It shows what
// TSchalterEinstellung says.
#pragma once

#include "ui/Eingaben.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;
class TSchalterEinstellung;

class TSchalterEinstellungBox : public VerschiebbarerRahmen {
    Q_OBJECT
public:
    TSchalterEinstellungBox(TSchalterEinstellung& logik, QWidget* parent);
    void aktualisieren();

private:
    void bilderBauen(QToolButton* bildTaste);

    TSchalterEinstellung& logik_;
    QListWidget* liste_ = nullptr;
    QRadioButton* taster_ = nullptr;
    QRadioButton* anAus_ = nullptr;
    QLineEdit* text_ = nullptr;
    QFrame* vorschau_ = nullptr;
    QLabel* vorschauBild_ = nullptr;
    QPushButton* vorschauTaste_ = nullptr;
    QPushButton* vorschauAus_ = nullptr;
    QFrame* bilder_ = nullptr;
    bool warOffen_ = false;
};
