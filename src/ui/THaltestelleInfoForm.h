// The station information window: always on top; the station's name and wait, the wait and
// kind lists (a choice changes the station and asks whether to save), the trains that may stop
// there with their pictures, and "&Schließen".
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class THaltestelleInfo;
struct FahrzeugBilder;

class THaltestelleInfoForm : public QWidget {
    Q_OBJECT
public:
    THaltestelleInfoForm(THaltestelleInfo& info, const FahrzeugBilder& bilder, QWidget* parent = nullptr);

    // Rows of the train area: 25 pixels apart from y = 10, the picture at x = 5, the label at x = 110.
    static constexpr int ZeilenAbstand = 25;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void anzeigen();

    THaltestelleInfo& info_;
    const FahrzeugBilder& bilder_;
    QLabel* name_ = nullptr;
    QLabel* warte_ = nullptr;
    QListWidget* warteListe_ = nullptr;
    QListWidget* artListe_ = nullptr;
    QWidget* zuge_ = nullptr;
    bool fuellen_ = false; // while the lists are set from the station, a selection is no choice
};
