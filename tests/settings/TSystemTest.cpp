/*
 * Drives the system settings dialog through TSystem on a ProgramFixture, with the live settings
 * reached through s(). The tests step numeric delays against their limits and check which steps
 * record a message in the fixture's dialogs. They also check how typed text is taken for the
 * accessory count and the route time limit. A command-station change is followed from choosing it,
 * through taking it over with broadcast messages, to saving the project file. A last test shows
 * that saving is refused when no project settings file was loaded.
 */
#include "common/ProgramFixture.h"

#include <gtest/gtest.h>

namespace {
struct Settings : ProgramFixture {
    Settings() { info().ShowStartWindow(); }
    ProjectSettings& s() { return programm->settings; }
};
} // namespace

TEST(TSystem, SteppersKeepTheirLimits)
{
    Settings f;
    // Each step holds the settings field to preset, the TSystem member to call once, and the value
    // and message expected afterwards.
    struct Step {
        int ProjectSettings::*field;
        int start;
        void (TSystem::*step)();
        int expected;
        const char* message;
    };
    // Upper limits are 2500 for FunktionenOnOffDelay, 950 for WartezeitzwischenMagnetArt and 9500
    // for InfoAnzeigenDauer. Lower limits are 100, 800, 250 and 1000. A step that would pass a
    // limit stops on it, so 2400 goes up to 2500 and 1500 down to 1000. Of these rows, only
    // WartezeitzwischenMagnetArt shows a message at a limit. Automaticdelay 5000 still goes up to
    // 5200.
    const Step steps[] = {
        {&ProjectSettings::FunktionenOnOffDelay, 2500, &TSystem::FunktionenOnOffDelayUp, 2500, nullptr},
        {&ProjectSettings::FunktionenOnOffDelay, 2400, &TSystem::FunktionenOnOffDelayUp, 2500, nullptr},
        {&ProjectSettings::FunktionenOnOffDelay, 100, &TSystem::FunktionenOnOffDelayDown, 100, nullptr},
        {&ProjectSettings::Automaticdelay, 5000, &TSystem::AutomaticdelayUp, 5200, nullptr},
        {&ProjectSettings::Automaticdelay, 800, &TSystem::AutomaticdelayDown, 800, nullptr},
        {&ProjectSettings::Automaticdelay, 1000, &TSystem::AutomaticdelayDown, 800, nullptr},
        {&ProjectSettings::WartezeitzwischenMagnetArt, 950, &TSystem::WartezeitzwischenMagnetArtUp, 950, "Max = 950 MSec !"},
        {&ProjectSettings::WartezeitzwischenMagnetArt, 900, &TSystem::WartezeitzwischenMagnetArtUp, 950, nullptr},
        {&ProjectSettings::WartezeitzwischenMagnetArt, 250, &TSystem::WartezeitzwischenMagnetArtDown, 250, "Min = 250 MSec !"},
        {&ProjectSettings::InfoAnzeigenDauer, 9500, &TSystem::InfoAnzeigenDauerUp, 9500, nullptr},
        {&ProjectSettings::InfoAnzeigenDauer, 1500, &TSystem::InfoAnzeigenDauerDown, 1000, nullptr},
        {&ProjectSettings::InfoAnzeigenDauer, 1000, &TSystem::InfoAnzeigenDauerDown, 1000, nullptr},
    };
    for (const Step& step : steps) {
        // The recorded questions are cleared per step, so each row checks only its own message.
        f.dialogs.asked.clear();
        f.s().*step.field = step.start;
        (f.system().*step.step)();
        EXPECT_EQ(f.s().*step.field, step.expected) << step.start;
        EXPECT_EQ(f.dialogs.asked, step.message ? QStringList({step.message}) : QStringList()) << step.start;
    }
}

TEST(TSystem, AccessoryCountTakesDigitsUpTo250)
{
    Settings f;
    // The return value is the text shown in the field: "300" is cut to 250, and "9x9" loses its
    // non-digit to become 99.
    EXPECT_EQ(f.system().setMagnetArtikelAnzahlText("120"), "120");
    EXPECT_EQ(f.s().MagnetArtikelAnzahl, 120);
    EXPECT_EQ(f.system().setMagnetArtikelAnzahlText("300"), "250");
    EXPECT_EQ(f.s().MagnetArtikelAnzahl, 250);
    EXPECT_EQ(f.system().setMagnetArtikelAnzahlText("9x9"), "99");
    EXPECT_TRUE(f.s().SettingsChanged);
}

// The route time limit: 10..999 seconds; anything else is refused with a message and the field
// shows the value in effect again.
TEST(TSystem, RouteTimeLimitTakesTenToNineHundredNinetyNineSeconds)
{
    Settings f;
    const struct {
        const char* getippt;
        const char* angezeigt;
        int limit;
        bool meldung;
    } faelle[] = {
        {"45", "45", 45, false},   {"10", "10", 10, false}, {"999", "999", 999, false},
        {"9", "999", 999, true},   {"", "999", 999, true},  {"1000", "999", 999, true},
        {"120", "120", 120, false},
    };
    // Rejected input ("9", "", "1000") keeps the limit in effect, which is 999 from the earlier
    // row, shows it again and adds the message.
    for (const auto& fall : faelle) {
        f.dialogs.asked.clear();
        EXPECT_EQ(f.system().setFahrstrasseZeitlimitText(QString::fromLatin1(fall.getippt)), QString::fromLatin1(fall.angezeigt)) << fall.getippt;
        EXPECT_EQ(f.s().FahrstrasseZeitlimit, fall.limit) << fall.getippt;
        EXPECT_EQ(f.dialogs.asked, fall.meldung ? QStringList({"Fahrstrasse Zeitlimit: 10 bis 999 Sekunden"}) : QStringList()) << fall.getippt;
    }
    EXPECT_TRUE(f.s().SettingsChanged);
}

TEST(TSystem, ChoosingAStationSetsItsPortAndTakingItOverBroadcastsTheConnection)
{
    Settings f;
    // Expected IP port by type index; each of types 5 to 9 shows the network fields.
    const int ports[] = {0, 0, 0, 0, 0, 15471, 15731, 15471, 15471, 21105};
    for (int typ = 5; typ <= 9; ++typ) {
        f.system().ChooseZentrale(typ);
        EXPECT_EQ(f.s().IpPort, ports[typ]) << typ;
        EXPECT_TRUE(f.system().networkFieldsVisible());
    }
    // Choosing only changes the dialog: type 2 shows the serial fields, but the stored ZentraleTyp
    // keeps its value until the choice is taken over.
    f.system().ChooseZentrale(2);
    EXPECT_TRUE(f.system().serialFieldsVisible());
    EXPECT_EQ(f.s().ZentraleTyp, 2) << "only taken over by the button";

    f.system().ChooseZentrale(8);
    // The surrounding spaces are trimmed before the address is broadcast and saved.
    f.system().setIpAddress(" 10.0.0.7 ");
    f.recorder.messages.clear();
    // Taking over sends the serial setting (COM 1, 19200) and then the network setting (trimmed
    // address, port 15471), and enables saving.
    f.system().NeuZentraleUebernehmen();
    EXPECT_EQ(f.s().ZentraleTyp, 8);
    EXPECT_EQ(f.system().zentraleText, "ESU 50210 ECoS 2");
    EXPECT_EQ(f.recorder.messages, (std::vector<CoreMessage>{{Msg::WM_SYSTEM_COM_BAUD, 1, 19200},
                                                             {Msg::WM_SYSTEM_IP_PORT, "10.0.0.7", 15471}}));
    EXPECT_TRUE(f.system().speichernEnabled);
    f.system().Speichern();
    // Speichern writes the default project file, with the new type in pair 3 and the port and
    // address in pair 22.
    const QByteArray pro = f.read("Projekte/Default/Default.pro");
    EXPECT_TRUE(pro.contains("\r\n3.Protokol\r\n08 LAN ECOS 2\r\n"));
    EXPECT_TRUE(pro.contains("\r\n22.PORT-IP\r\n15471-10.0.0.7\r\n"));
}

TEST(TSystem, NoSettingsSaveWithoutASettingsFileRead)
{
    Settings f;
    // Without a loaded settings file, SaveProjectSettings returns false, and the file keeps its
    // bytes even after a settings change.
    f.programm->ProjektDateiGeladen = false;
    const QByteArray before = f.read("Projekte/Default/Default.pro");
    f.s().PanelColor = "clRed";
    f.system().ApplyPanelColor();
    EXPECT_FALSE(f.system().SaveProjectSettings());
    EXPECT_EQ(f.read("Projekte/Default/Default.pro"), before);
}
