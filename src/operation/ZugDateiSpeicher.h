// Writing the open project's train file on the user's request: the part that asked learns
// whether it was written. The start window, which opened the project's files, implements it; a
// file that was not read without error is not overwritten, and the user is told.
#pragma once

class ZugDateiSpeicher {
public:
    virtual ~ZugDateiSpeicher() = default;
    virtual bool ZugDateiSpeichern() = 0;
};
