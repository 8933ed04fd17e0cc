// The sound output route setting plays station announcements and train sounds through. The
// sound part implements it; until it is attached route setting uses KeinSound, which plays
// nothing.
#pragma once

#include <QString>
#include <utility>
#include <vector>

class SoundAbspielen {
public:
    virtual ~SoundAbspielen() = default;
    // Plays the file `pfad` on loudspeaker `box` (0..13; 999 plays nothing).
    virtual void PlaySound(const QString& pfad, int box) = 0;
    // The loudspeakers switched on in the sound settings, by number (0..13) and name.
    virtual std::vector<std::pair<int, QString>> AktiveLautsprecher() const { return {}; }
};

class KeinSound final : public SoundAbspielen {
public:
    void PlaySound(const QString&, int) override {}
};
