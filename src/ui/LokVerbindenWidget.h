// The panel "Lok Verbinden" inside the vehicle window: the command station's locomotives with
// the sort keys "ID", "Name", "Adresse ", the chosen one's data, the choices what to take over
// and the key "Lok verbinden ". A thin shell over LokVerbindenPanel. UI thread.
#pragma once

#include <QWidget>

class LokVerbindenPanel;
class QCheckBox;
class QPlainTextEdit;
class QTableWidget;

class LokVerbindenWidget : public QWidget {
    Q_OBJECT
public:
    LokVerbindenWidget(LokVerbindenPanel& logic, QWidget* parent = nullptr);

    // Shows the list as the logic holds it.
    void neuAnzeigen();

Q_SIGNALS:
    // "Lok verbinden ": the window links the article it shows.
    void verbinden();
    // "Abbrechen".
    void schliessen();

private:
    void zeilenFuellen();

    LokVerbindenPanel& logic_;
    QTableWidget* liste_ = nullptr;
    QPlainTextEdit* daten_ = nullptr;
    QCheckBox* name_ = nullptr;
    QCheckBox* funktionen_ = nullptr;
};
