// Writing the open project's station file on the user's request: the window that asked learns
// whether it was written. The start window, which opened the project's files, implements it;
// a file that was not read without error is not overwritten, and the user is told.
#pragma once

class HaltestellenDateiSpeicher {
public:
    virtual ~HaltestellenDateiSpeicher() = default;
    virtual bool HaltestellenDateiSpeichern() = 0;
};
