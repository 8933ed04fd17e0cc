// The train-tracking window "Zug Verfolgung": stays on top; heading labels over the grid
// "ZugStringGrid" (a table view over the tracking rows); "SpeedBnZugverfolgungAus" and closing
// hide it, the help key opens topic 1020; its place and visibility are the logic's.
#pragma once

#include <QWidget>

class QTableView;
class TTrassolinForm;
class TZugVerfolgung;
class ZugVerfolgungModell;
struct FahrzeugBilder;

class TZugVerfolgungForm : public QWidget {
    Q_OBJECT
public:
    TZugVerfolgungForm(TZugVerfolgung& verfolgung, const FahrzeugBilder& bilder, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    // The main window's key and menu entry "Zugverfolgung" show and hide the window; the key's
    // hint says what a press does, however the window was last shown or hidden.
    static void MitHauptfensterVerbinden(TTrassolinForm& hauptfenster, TZugVerfolgung& verfolgung);

    // The grid's column widths; the last one grows to 750 once the window was resized.
    static constexpr int SpaltenBreiten[] = {90, 300, 50, 45, 60, 120, 450};
    static constexpr int ZeilenHoehe = 20;
    static constexpr int HilfeThema = 1020;

Q_SIGNALS:
    void helpRequested(int topic);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* kopfzeile();
    void geometrieMelden();

    TZugVerfolgung& verfolgung_;
    ZugVerfolgungModell* modell_ = nullptr;
    QTableView* grid_ = nullptr;
    bool geometrieAktiv_ = false;
};
