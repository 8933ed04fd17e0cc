// What the plan asks of the window that shows it: the control mode (run, editor, numbers shown)
// and a line in the status bar. The main window implements it; without one the plan is in mode
// 0 and its status lines go nowhere.
#pragma once

#include <QString>

class GleisbildFenster {
public:
    virtual ~GleisbildFenster() = default;
    virtual int Modus() const = 0;
    virtual void StatusText(const QString& text) = 0;
};
