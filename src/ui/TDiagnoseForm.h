// The route-diagnosis window "Gleisplan-Fahrstrassen Diagnose": always on top; the tree of
// elements, stations and programs with the information boxes of the chosen node and the boxes
// to fill in a missing number; the menu switches to the log of automatic operation with its
// interval keys, the pause key and the contact simulation. Everything it shows is TDiagnose's.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QAction;
class QTreeWidget;
class TDiagnose;

class TDiagnoseForm : public QWidget {
    Q_OBJECT
public:
    explicit TDiagnoseForm(TDiagnose& diagnose, QWidget* parent = nullptr);

    QTreeWidget* baum() const { return baum_; }
    // Shows the window (the tree is built anew) or the log view.
    void zeigen();
    void inAutomaticZeigen();
    // Shows the log lines the logic holds.
    void logAuffrischen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenuBar* menue();
    QWidget* elementBox();
    QWidget* haltestelleBox();
    QWidget* automaticBox();
    QWidget* nummerBox(const QString& name, bool kontakt);
    void baumFuellen(bool alles); // "Alles" / "Gleisbild-Elemente": built anew
    void baumZeigen();            // the tree the logic holds
    void auswahl();
    void auswahlFarbe();
    void boxenAuffrischen();
    void automaticAuffrischen();

    TDiagnose& diagnose_;
    QTreeWidget* baum_ = nullptr;
    QGroupBox* elementBox_ = nullptr;
    QGroupBox* haltestelleBox_ = nullptr;
    QGroupBox* programmBox_ = nullptr;
    QLabel* elementZeilen_[4] = {};
    QLabel* haltestelleZeilen_[4] = {};
    QCheckBox* nichtRelevant_[2] = {};
    QPushButton* einfugen_[2] = {};
    QWidget* nummerBoxen_[2] = {};
    QLineEdit* nummerFelder_[2] = {};
    QWidget* baumSeite_ = nullptr;
    QWidget* logSeite_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* intervall_ = nullptr;
    QPushButton* pause_ = nullptr;
    QAction* simulation_ = nullptr;
    QWidget* simulationPanel_ = nullptr;
};
