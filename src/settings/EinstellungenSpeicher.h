// Writes the open project's settings file, for parts that change a setting the file keeps
// (a driver that counted the feedback modules). The settings window implements it.
#pragma once

class EinstellungenSpeicher {
public:
    virtual ~EinstellungenSpeicher() = default;
    // False when the file could not be written.
    virtual bool SaveProjectSettings() = 0;
};
