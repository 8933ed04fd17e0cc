// The route-check window "Fahrstrasse CheckForm": the stations' names in a memo and, in a tree
// of station, route and finding, every route element whose kind no longer matches the plan.
// It checks each time the logic shows it; closing hides it.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QTreeWidget;
class TFahrstrasseCheck;

class TFahrstrasseCheckForm : public QWidget {
    Q_OBJECT
public:
    explicit TFahrstrasseCheckForm(TFahrstrasseCheck& check, QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return memo_; }
    QTreeWidget* baum() const { return baum_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void anzeigen();

    TFahrstrasseCheck& check_;
    QPlainTextEdit* memo_ = nullptr;
    QTreeWidget* baum_ = nullptr;
};
