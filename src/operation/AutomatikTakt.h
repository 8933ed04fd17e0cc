// The timer of automatic operation as the diagnosis window's keys use it: its interval for
// this run, and pausing it. Automatic control implements it.
#pragma once

class AutomatikTakt {
public:
    virtual ~AutomatikTakt() = default;
    // The user switched automatic operation on.
    virtual bool AutomatikAn() const = 0;
    virtual int TaktIntervall() const = 0;
    // For this run only: the project's settings keep theirs.
    virtual void TaktIntervallSetzen(int ms) = 0;
    virtual bool TaktLaeuft() const = 0;
    virtual void TaktStarten() = 0;
    virtual void TaktStoppen() = 0;
};
