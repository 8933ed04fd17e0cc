/*
 * Runs the project's loudspeaker boxes. It loads and saves the .sou file through SoundFileLines
 * and ReadSoundFile, and it plays files through SoundBackend, either as library streams or through
 * the fallback player with one shared waveOut volume. It also holds the state of the "Sound" page:
 * the box list, the selected box and the button texts, announced through changed(). The boxes, the
 * output mode and SelectedBox are shared by all three parts. Saving is refused until a load has
 * succeeded.
 */
#include "settings/SoundOutput.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "settings/Programm.h"
#include "settings/SoundBackend.h"
#include "settings/SoundFile.h"

#include <QFileInfo>

namespace {
constexpr int kFrequency = 44100;
const QString kNoSoundDevice = QStringLiteral("No sound");
} // namespace

SoundOutput::SoundOutput(const Clock& clock, Dialogs& dialogs, const OffenesProjekt& projekt, ProjectSettings& settings,
                         SoundBackend& backend)
    : clock_(clock),
      dialogs_(dialogs),
      projekt_(projekt),
      settings_(settings),
      backend_(backend),
      boxes_(DefaultSoundBoxes())
{
    // PlayTestSound plays this file on the selected box.
    TestSoundPath = projekt_.programFolder + QStringLiteral("data/Testsound.wav");
}

void SoundOutput::log(const QString& text)
{
    Q_EMIT logLine(clock_.timeText() + QStringLiteral(" - ") + text);
}

void SoundOutput::markChanged()
{
    // Marks both the project's sound flag and this object's own unsaved state, then refreshes the
    // page.
    settings_.SoundSettingsChanged = true;
    unsaved_ = true;
    Q_EMIT changed();
}

QString SoundOutput::soundFile() const
{
    return projekt_.projectFile(QStringLiteral(".sou"));
}

// ---- start-up and file --------------------------------------------------------------------------

void SoundOutput::StartLibrary()
{
    // Resets the boxes to their defaults. If LoadSoundSettings runs after this for a missing file,
    // those defaults are what it writes.
    boxes_ = DefaultSoundBoxes();
    BassReady = backend_.Init(kFrequency);
    log(BassReady ? QStringLiteral("BASS Initialisiert") : QStringLiteral("BASS Init nicht möglich"));
    // SpeakerCount decides both the stream slots and the rows of the box list, so the list is
    // rebuilt at the end.
    SpeakerCount = backend_.SpeakerCount();
    log(QStringLiteral("Anzahl Boxen ") + QString::number(SpeakerCount));
    for (const SoundDevice& device : backend_.Devices()) {
        if (device.name != kNoSoundDevice) {
            log(device.name + QStringLiteral(" - Anzahl Boxen ") + QString::number(device.speakers));
        }
    }
    RebuildBoxList();
}

bool SoundOutput::LoadSoundSettings()
{
    // The lines for a missing file are built from the current boxes in library mode.
    const QString path = FindPathNoCase(soundFile());
    const QStringList whenMissing = SoundFileLines(boxes_, SoundMode::Library, projekt_.ProjektName, clock_.dateText());
    QString error;
    const auto lines = LineReader::ReadLinesCreating(path, whenMissing, &error);
    SoundFileReadResult result;
    if (lines) {
        result = ReadSoundFile(*lines, SoundOutputMode, boxes_);
        error = result.error;
    }
    // A failed read blocks SaveSoundSettings, so an unreadable file is never overwritten with the
    // old in-memory boxes.
    fileRead_ = result.ok;
    unsaved_ = false;
    // The mode may have changed, so the list is rebuilt and the selection cleared.
    RebuildBoxList();
    if (!result.ok) {
        dialogs_.information(QStringLiteral("Die Sounddatei ") + path
                             + QStringLiteral(" wurde nicht fehlerfrei gelesen\rund wird nicht gespeichert:\r") + error);
        return false;
    }
    // On success, the file's title line, holding the name and creation date, goes to the log.
    Q_EMIT logLine(result.firstLine);
    return true;
}

bool SoundOutput::SaveSoundSettings()
{
    if (!fileRead_) {
        dialogs_.information(QStringLiteral("Die Sounddatei wurde nicht fehlerfrei gelesen und wird nicht gespeichert."));
        return false;
    }
    QString error;
    // The title line is written with today's date on every save.
    const QStringList lines = SoundFileLines(boxes_, SoundOutputMode, projekt_.ProjektName, clock_.dateText());
    if (!SaveFileAtomically(FindPathNoCase(soundFile()), LineWriter::JoinLines(lines), &error)) {
        dialogs_.information(error);
        return false;
    }
    // On failure unsaved_ stays set.
    unsaved_ = false;
    return true;
}

// ---- playing ------------------------------------------------------------------------------------

void SoundOutput::PlaySound(const QString& path, int box)
{
    // Box number kKeinSound returns silently. Any other number outside the boxes is logged.
    if (box == kKeinSound) {
        return;
    }
    if (box < 0 || box >= kSoundBoxCount) {
        log(path + QStringLiteral("  -- Soundbox %1 gibt es nicht").arg(box));
        return;
    }
    const QString file = FindPathNoCase(path);
    if (!QFileInfo(file).isFile()) {
        log(path + QStringLiteral("  -- Datei nicht gefunden"));
        return;
    }
    if (SoundOutputMode == SoundMode::Fallback) {
        playFallback(file, path, box);
    } else {
        playOnLibrary(file, path, box);
    }
}

void SoundOutput::playOnLibrary(const QString& file, const QString& path, int box)
{
    // Any stream left in the slot is freed first, even one started for a different box that maps
    // to the same slot.
    PlayingStream& slot = streams_[StreamSlot(box, SpeakerCount)];
    if (slot.handle != 0) {
        backend_.StreamFree(slot.handle);
    }
    // The slot remembers its box so streamOf can tell whose stream it holds. A handle of 0 means
    // creation failed and is never freed.
    slot = {backend_.StreamCreateFile(file, StreamSlot(box, SpeakerCount), boxes_[box].Flag), box};
    if (slot.handle != 0) {
        // Volume and balance are stored as hundredths; for example, a volume of 80 is passed as
        // 0.8.
        backend_.SetVolume(slot.handle, boxes_[box].Volume / 100.0);
        backend_.SetPan(slot.handle, boxes_[box].Balance / 100.0);
    }
    if (slot.handle == 0 || !backend_.Play(slot.handle)) {
        log(path + QStringLiteral("  -- Sound kann nicht abgespielt werden"));
        return;
    }
    log(path + boxes_[box].Name + QStringLiteral(" ausgeben"));
}

void SoundOutput::playFallback(const QString& file, const QString& path, int box)
{
    // The fallback player takes no box, so the box only chooses the shared left/right volume that
    // is set before playing.
    applyWaveOutVolume(box);
    if (!backend_.PlayFileAsync(file)) {
        log(path + QStringLiteral("  -- Sound kann nicht abgespielt werden"));
    }
}

// Left gets volume div balance, right the rest; a balance outside 1..10 counts as its nearest
// end, so 0 never divides.
void SoundOutput::applyWaveOutVolume(int box)
{
    if (!backend_.WaveOutHasVolume()) {
        return;
    }
    const int volume = VolumeRange(SoundMode::Fallback).clamp(boxes_[box].Volume);
    // For example, a volume of 60000 with a balance of 3 gives 20000 on the left and 40000 on the
    // right.
    const int left = volume / BalanceRange(SoundMode::Fallback).clamp(boxes_[box].Balance);
    backend_.SetWaveOutVolume(static_cast<quint16>(left), static_cast<quint16>(volume - left));
}

quint32 SoundOutput::streamOf(int box) const
{
    const PlayingStream& slot = streams_[StreamSlot(box, SpeakerCount)];
    // Returns 0 once another box has taken the slot, so live changes never touch another box's
    // sound.
    return slot.box == box ? slot.handle : 0;
}

std::vector<int> SoundOutput::ActiveBoxes() const
{
    std::vector<int> active;
    for (int box = 0; box < kSoundBoxCount; ++box) {
        if (boxes_[box].Active) {
            active.push_back(box);
        }
    }
    return active;
}

// ---- "Sound" page -------------------------------------------------------------------------------

void SoundOutput::RebuildBoxList()
{
    // Rows may now stand for different boxes, so the selection is cleared.
    BoxListe = SoundBoxListe(SoundOutputMode, SpeakerCount);
    SelectedBox = -1;
    showChosenBox();
}

void SoundOutput::showChosenBox()
{
    if (SelectedBox < 0) {
        testHint.clear();
        activateText = QStringLiteral("Aktivieren");
        activateHint.clear();
        Q_EMIT changed();
        return;
    }
    const SoundBox& box = boxes_[SelectedBox];
    testHint = QStringLiteral("Sound an ") + box.Name + QStringLiteral(" abspielen");
    activateText = box.Active ? QStringLiteral("Deaktivieren") : QStringLiteral("Aktivieren");
    activateHint = QStringLiteral("Lautsprecher ") + box.Name + u' ' + activateText;
    Q_EMIT changed();
}

int SoundOutput::volumePosition() const
{
    // With no box selected, the mode's default is shown. Otherwise the stored value is clamped to
    // the current mode's range.
    return SelectedBox < 0 ? DefaultVolume(SoundOutputMode) : volumeRange().clamp(boxes_[SelectedBox].Volume);
}

int SoundOutput::balancePosition() const
{
    return SelectedBox < 0 ? DefaultBalance(SoundOutputMode) : balanceRange().clamp(boxes_[SelectedBox].Balance);
}

void SoundOutput::ChooseBox(int row)
{
    if (row < 0 || row >= static_cast<int>(BoxListe.size())) {
        return;
    }
    // A row is mapped through BoxListe, because row numbers are not box numbers.
    SelectedBox = BoxListe[static_cast<std::size_t>(row)];
    showChosenBox();
}

void SoundOutput::SetBoxTicked(int row, bool ticked)
{
    if (row < 0 || row >= static_cast<int>(BoxListe.size())) {
        return;
    }
    SelectedBox = BoxListe[static_cast<std::size_t>(row)];
    // Only a real change marks the settings changed, but the texts are refreshed either way.
    if (boxes_[SelectedBox].Active != ticked) {
        boxes_[SelectedBox].Active = ticked;
        markChanged();
    }
    showChosenBox();
}

void SoundOutput::ToggleActive()
{
    if (SelectedBox < 0) {
        return;
    }
    boxes_[SelectedBox].Active = !boxes_[SelectedBox].Active;
    markChanged();
    showChosenBox();
}

void SoundOutput::SetVolume(int value)
{
    if (SelectedBox < 0) {
        return;
    }
    boxes_[SelectedBox].Volume = volumeRange().clamp(value);
    markChanged();
    if (SoundOutputMode == SoundMode::Fallback) {
        applyWaveOutVolume(SelectedBox);
    } else if (const quint32 stream = streamOf(SelectedBox)) {
        backend_.SetVolume(stream, boxes_[SelectedBox].Volume / 100.0);
    }
}

void SoundOutput::SetBalance(int value)
{
    if (SelectedBox < 0) {
        return;
    }
    boxes_[SelectedBox].Balance = balanceRange().clamp(value);
    markChanged();
    if (SoundOutputMode == SoundMode::Fallback) {
        applyWaveOutVolume(SelectedBox);
    } else if (const quint32 stream = streamOf(SelectedBox)) {
        backend_.SetPan(stream, boxes_[SelectedBox].Balance / 100.0);
    }
}

void SoundOutput::RenameBox(const QString& name)
{
    // Renaming to the same name changes nothing.
    if (SelectedBox < 0 || boxes_[SelectedBox].Name == name) {
        return;
    }
    boxes_[SelectedBox].Name = name;
    markChanged();
    showChosenBox();
}

void SoundOutput::PlayTestSound()
{
    if (SelectedBox >= 0) {
        PlaySound(TestSoundPath, SelectedBox);
    }
}

bool SoundOutput::SetFallback(bool on)
{
    // Asking for the mode already set returns true without a question.
    if (on == fallbackChecked()) {
        return true;
    }
    if (!dialogs_.yesNo(QStringLiteral("Alle Einstellungen der Lautsprecher werden zurück gesetzt !! -- Weite ? "))) {
        // On No, changed() lets the page put the check box back to the current mode.
        Q_EMIT changed();
        return false;
    }
    SoundOutputMode = on ? SoundMode::Fallback : SoundMode::Library;
    // Every box is switched off and gets the new mode's default volume and balance, because values
    // are judged by mode-dependent ranges.
    for (SoundBox& box : boxes_) {
        box.Active = false;
        box.Volume = DefaultVolume(SoundOutputMode);
        box.Balance = DefaultBalance(SoundOutputMode);
    }
    RebuildBoxList();
    markChanged();
    return true;
}
