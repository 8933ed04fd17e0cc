// The station window ("Haltestellen"): the tree of stations and routes on the left; on the
// right the station panel, the deleted-station note, the route view or the search lists, as
// the selection and the running search ask. Menus and tool keys follow what the window does:
// while a search or a hand build runs, only "&Abbrechen" and the search keys are usable.
#pragma once

#include <QWidget>
#include <vector>

#include "operation/Haltestellen.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class THaltestellenForm : public QWidget {
    Q_OBJECT
public:
    explicit THaltestellenForm(THaltestellen& logic, QWidget* parent = nullptr);

    // Fills the tree when it is not filled and shows the window.
    void zeigen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* stationsSeite();
    QWidget* geloeschtSeite();
    QWidget* routenSeite();
    QWidget* suchSeite();
    void menues(class QVBoxLayout* layout);
    void anzeigen();
    void baumAnzeigen();
    void stationAnzeigen();
    void routeAnzeigen();
    void suchListenAnzeigen();
    void knotenGewaehlt(QTreeWidgetItem* item);
    void knotenGeaendert(QTreeWidgetItem* item);

    THaltestellen& logic_;
    std::vector<THaltestellen::StationsKnoten> gezeigt_; // the tree as last shown
    bool fuellen_ = false;                               // while widgets are set from the logic, their signals are no input
    QTreeWidget* baum_ = nullptr;
    QStackedWidget* seiten_ = nullptr;
    QLineEdit* neuName_ = nullptr;
    QPushButton* einfuegen_ = nullptr;
    // station panel
    QComboBox* art_ = nullptr;
    QComboBox* warte_ = nullptr;
    QComboBox* lautsprecher_ = nullptr;
    QLineEdit* sound_ = nullptr;
    QLabel* soundLange_ = nullptr;
    QListWidget* erlaubt_ = nullptr;
    QLabel* geloescht_ = nullptr;
    // route view
    QPushButton* richtung_ = nullptr;
    QPushButton* richtungZiel_ = nullptr;
    QLabel* routenZeile_ = nullptr;
    QListWidget* elemente_ = nullptr;
    QListWidget* weichen_ = nullptr;
    QListWidget* furAlle_ = nullptr;
    QListWidget* zuge_ = nullptr;
    // search
    QLabel* suchText_ = nullptr;
    QListWidget* neu_ = nullptr;
    QListWidget* weiter_ = nullptr;
    QPushButton* uebernehmen_ = nullptr;
    QPushButton* erweitern_ = nullptr;
    QPushButton* zufuegen_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QPushButton* schliessen_ = nullptr;
    // menus and tool keys
    std::vector<QAction*> stationsAktionen_;
    std::vector<QAction*> routenAktionen_;
    QAction* anzeigeAktion_ = nullptr;
    QAction* schliessenAktion_ = nullptr;
};
