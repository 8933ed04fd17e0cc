// The loco-display settings of the plan editor ("TLokAnzeigeSettings") and, beside them, the
// station choice ("THaltestelleAuswahl"), under the component names of the design. They show
// what TLokAnzeigeSettings says and hand every input to it.
#pragma once

#include "ui/Eingaben.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QToolButton;
class TLokAnzeigeSettings;

class TLokAnzeigeSettingsPanel : public VerschiebbarerRahmen {
    Q_OBJECT
public:
    TLokAnzeigeSettingsPanel(TLokAnzeigeSettings& logik, QWidget* parent);
    void aktualisieren();
    QFrame* auswahlPanel() const { return auswahl_; }

Q_SIGNALS:
    // "Haltestellen Bearbeiten": the station editor is to open.
    void haltestellenBearbeiten();

private:
    void auswahlBauen();
    void auswahlAktualisieren();
    void zugeFuellen();

    TLokAnzeigeSettings& logik_;
    QLineEdit* haltestelle_ = nullptr;
    QLineEdit* kontakt_ = nullptr;
    QLabel* loksLabel_ = nullptr;
    QScrollArea* loks_ = nullptr;
    QWidget* loksInhalt_ = nullptr;
    std::vector<QCheckBox*> zuge_;
    QToolButton* loeschenTaste_ = nullptr;
    QPushButton* loeschen_ = nullptr;
    bool warOffen_ = false;
    // The station choice.
    QFrame* auswahl_ = nullptr;
    QListWidget* liste_ = nullptr;
    QListWidget* nummern_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* info_ = nullptr;
    bool auswahlOffen_ = false;
};
