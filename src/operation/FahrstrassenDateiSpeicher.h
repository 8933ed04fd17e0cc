// Writing the open project's route file when a window that edited routes is closed: the window
// learns whether it was written. The start window, which opened the project's files, implements
// it; a file that was not read without error is not overwritten, and the user is told.
#pragma once

class FahrstrassenDateiSpeicher {
public:
    virtual ~FahrstrassenDateiSpeicher() = default;
    virtual bool FahrstrassenDateiSpeichern() = 0;
};
