// The small window of a route built by hand: its name and element count in the title, what to
// click next, "Fahrstrasse erstellen" once the target is chosen, and "&Abbrechen". It shows
// while the build runs and stays above the main window, whose plan takes the clicks.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class TFahrstrasseManuel;

class TFahrstrasseManuelForm : public QWidget {
    Q_OBJECT
public:
    explicit TFahrstrasseManuelForm(TFahrstrasseManuel& logic, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void anzeigen();

    TFahrstrasseManuel& logic_;
    QLabel* hinweis_ = nullptr;
    QListWidget* elemente_ = nullptr;
    QPushButton* erstellen_ = nullptr;
};
