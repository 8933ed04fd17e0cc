// The element settings panel of the plan editor: the fields TElementEinstellungen says are
// shown, under the component names of the design; typed digits go to the logic at once, which
// may correct the field. With an ECoS-protocol command station the accessory list is embedded.
#pragma once

#include "ui/Eingaben.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class TElementEinstellungen;
struct MagRecord;

class TSettingsPanel : public VerschiebbarerRahmen {
    Q_OBJECT
public:
    TSettingsPanel(TElementEinstellungen& logik, QWidget* parent);
    void aktualisieren();
    using MagnetArtikelQuelle = std::function<const std::vector<MagRecord>*()>;
    void setMagnetArtikelQuelle(MagnetArtikelQuelle quelle) { quelle_ = std::move(quelle); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listeFuellen();
    void programmWahlBauen();
    static void text(QLineEdit* feld, const QString& text);

    TElementEinstellungen& logik_;
    QLabel* kontaktLabel_ = nullptr;
    QLineEdit* kontakt_ = nullptr;
    QLabel* magnetLabel_ = nullptr;
    QLineEdit* magnet_ = nullptr;
    QCheckBox* richtung_ = nullptr;
    QToolButton* loeschenTaste_ = nullptr;
    QPushButton* loeschen_ = nullptr;
    QLabel* programmLabel_ = nullptr;
    QLineEdit* programm_ = nullptr;
    QPushButton* programmOk_ = nullptr;
    QLabel* sprungmarke_ = nullptr;
    QLabel* listeLabel_ = nullptr;
    QTableWidget* liste_ = nullptr;
    QPushButton* listeOk_ = nullptr;
    QFrame* programmWahl_ = nullptr; // "TAblaufsteuerungPanel", beside the panel
    QListWidget* programmListe_ = nullptr;
    MagnetArtikelQuelle quelle_;
    bool warOffen_ = false;
};
