// The editor's choosers over the diagram: the contact-number chooser (mode 5), the accessory
// chooser (mode 6) and the colour panel (mode 8), each shown only in its mode and movable by
// dragging. They set the editor's offered number or colour; the editor applies it on a click.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;
class TGleisbildEditor;
struct MagRecord;

// The command station's accessory list as the editor's choosers show it: address, name and
// protocol, one row each, chosen by a click.
QTableWidget* MagnetArtikelTabelle(const QString& name, QWidget* parent);
void MagnetArtikelTabelleFuellen(QTableWidget* tabelle, const std::vector<MagRecord>& liste);

class EditorWahlen : public QObject {
    Q_OBJECT
public:
    EditorWahlen(TGleisbildEditor& editor, QWidget* fenster);
    void aktualisieren();
    // The connected command station's accessory list, or nullptr when its driver keeps none
    // (only the ECoS-protocol stations do): the accessory chooser then offers it beside the field.
    using MagnetArtikelQuelle = std::function<const std::vector<MagRecord>*()>;
    void setMagnetArtikelQuelle(MagnetArtikelQuelle quelle) { quelle_ = std::move(quelle); }

private:
    QFrame* nummernWahl(const QString& name, QLineEdit*& feld, bool kontakt);
    QFrame* farbPanel();
    void magnetListeFuellen();

    TGleisbildEditor& editor_;
    QWidget* fenster_;
    QFrame* kontakt_ = nullptr;
    QFrame* magnet_ = nullptr;
    QFrame* farbe_ = nullptr;
    QLineEdit* kontaktFeld_ = nullptr;
    QLineEdit* magnetFeld_ = nullptr;
    QLabel* magnetText_ = nullptr;
    QTableWidget* magnetListe_ = nullptr;
    MagnetArtikelQuelle quelle_;
};
