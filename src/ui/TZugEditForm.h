// The train window: picture, address, kind and command-station id over the pages "Abfahrt",
// "Ankunft", "Info", "Wartung", "Lok Einlesen" and, while the debug view is on, "Debug".
// Every input goes to the logic; the widget only shows it. Pictures open in a small picture
// window titled with the file name, PDF files in the desktop's viewer.
#pragma once

#include "operation/ZugEdit.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
struct FahrzeugBilder;

class TZugEditForm : public QWidget {
    Q_OBJECT
public:
    TZugEditForm(TZugEdit& edit, const FahrzeugBilder& bilder, QWidget* parent = nullptr);

    // Where the window opens, left of the train panels.
    static constexpr int Links = 640;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Seite {
        QComboBox* funktion = nullptr;
        QComboBox* anAus = nullptr;
        QLineEdit* delay = nullptr;
        QLabel* vorschau = nullptr;
        QListWidget* liste = nullptr;
    };
    QWidget* befehlSeite(TZugEdit::Liste l);
    QWidget* infoSeite();
    QWidget* oeffnerSeite(const QString& text, const QString& name, void (TZugEdit::*aktion)(), QPushButton*& taste);
    void anzeigen();
    void bildFenster(const QString& pfad);

    TZugEdit& edit_;
    const FahrzeugBilder& bilder_;
    QLabel* bild_ = nullptr;
    QLabel* adresse_ = nullptr;
    QLabel* art_ = nullptr;
    QLabel* id_ = nullptr;
    QTabWidget* seiten_ = nullptr;
    std::array<Seite, 2> seite_{};
    QLineEdit* starttempo_ = nullptr;
    std::array<QLineEdit*, 3> dateien_{};
    QLabel* dekoder_ = nullptr;
    QPushButton* wartung_ = nullptr;
    QPushButton* einmessen_ = nullptr;
    QWidget* debugSeite_ = nullptr;
    QListWidget* debug_ = nullptr;
    bool fuellen_ = false;
};
