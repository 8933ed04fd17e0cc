// The driving-data window: the train's name and picture over the six pages of
// "FahrstrassenPageControl", the contact list "Kontakt Nr" beside pages 1 and 2, and the close
// key "SpeedBZugdatenBeenden". Every field and key goes to the logic; the widget only shows it.
#pragma once

#include "operation/ZugdatenEditor.h"

#include <QWidget>
#include <map>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
struct FahrzeugBilder;

class TZugdatenForm : public QWidget {
    Q_OBJECT
public:
    TZugdatenForm(TZugdatenEditor& editor, const FahrzeugBilder& bilder, QWidget* parent = nullptr);

    // The field of `feld` (object name "Feld<n>" with n its number), for tests and screenshots.
    QLineEdit* feld(TZugdatenEditor::Feld feld) const { return felder_.at(feld); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* seiteStartBremsZiel();
    QWidget* seiteFolgeschaltungen();
    QWidget* seiteSounds();
    QWidget* seiteBefehle();
    QWidget* seiteFunktionen();
    QWidget* seiteAlleZuge();
    QLineEdit* neuesFeld(TZugdatenEditor::Feld feld, QWidget* parent);
    void feldZeile(QGridLayout* layout, int zeile, const QString& text, TZugdatenEditor::Feld feld, QWidget* parent);
    QWidget* delayFeld(TZugdatenEditor::Feld feld, QWidget* parent);
    void anzeigen();
    void folgeAnzeigen();
    static void liste(QListWidget* liste, const QStringList& zeilen);

    TZugdatenEditor& editor_;
    const FahrzeugBilder& bilder_;
    std::map<TZugdatenEditor::Feld, QLineEdit*> felder_;
    QLabel* zugName_ = nullptr;
    QLabel* zugBild_ = nullptr;
    QTabWidget* seiten_ = nullptr;
    QWidget* kontaktSpalte_ = nullptr; // "Kontakt Nr" and its list
    QListWidget* kontakte_ = nullptr;
    QCheckBox* besetzt_ = nullptr;
    QRadioButton* nichts_ = nullptr;
    QRadioButton* wenden_ = nullptr;
    QCheckBox* nachste_ = nullptr;
    QCheckBox* gebrauchen_ = nullptr;
    std::array<QLabel*, 5> folgeBilder_{};
    QLabel* folgeText_ = nullptr;
    QWidget* folgeTasten_ = nullptr;
    QLineEdit* sound_ = nullptr;
    QLabel* lautsprecher_ = nullptr;
    QLabel* soundDelay_ = nullptr;
    QListWidget* befehle_ = nullptr;
    QComboBox* funktion_ = nullptr;
    QComboBox* funktionAnAus_ = nullptr;
    QLabel* funktionVorschau_ = nullptr;
    QPushButton* funktionHinzufuegen_ = nullptr;
    QListWidget* funktionen_ = nullptr;
    QCheckBox* alleAnKontakt_ = nullptr;
    QComboBox* alleAnAus_ = nullptr;
    QLabel* alleVorschau_ = nullptr;
    QPushButton* alleHinzufuegen_ = nullptr;
    QListWidget* alleZeilen_ = nullptr;
    bool fuellen_ = false; // while the widgets are set from the logic, their signals are no input
};
