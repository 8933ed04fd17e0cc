/*
 * Drives the system settings window over the project settings and the TSystem object. It covers
 * the page layout, the central-unit choice and its connection groups, the option check boxes and
 * steppers, the input rules for number fields, the folder check, and the sound page. The fixture
 * reads the project's settings through ShowStartWindow before building the form, so every control
 * starts from the stored values, and most controls write back into ProjectSettings as soon as they
 * change.
 */
#include "ui/TSystemForm.h"

#include "UiFixture.h"
#include "program/TInfo.h"
#include "settings/SoundOutput.h"
#include "settings/TSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace {
class TSystemFormTest : public UiFixture {
protected:
    // The settings are read before the form exists, so its controls start from the project's
    // values.
    TSystemFormTest()
    {
        fenster.info().ShowStartWindow(); // reads the new project's settings
        form = std::make_unique<TSystemForm>(programm.settings, fenster.system());
        form->show();
    }


    std::unique_ptr<TSystemForm> form;
};

TEST_F(TSystemFormTest, HasItsPages)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("System"));
    auto* pages = child<QTabWidget>(*form, QStringLiteral("SystemPages"));
    const QStringList titles = {QStringLiteral("Verbindung"), QStringLiteral("Anzeige"), QStringLiteral("Optionen"),
                                QStringLiteral("Sound"), QStringLiteral("Verzeichnisse")};
    ASSERT_EQ(pages->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(pages->tabText(i), titles[i]);
        // Each page widget's object name matches its tab title.
        EXPECT_EQ(pages->widget(i)->objectName(), titles[i]);
    }
}

TEST_F(TSystemFormTest, ConnectionPageFollowsTheChosenStation)
{
    // The project's station (Intellibox 1) is serial.
    EXPECT_EQ(child<QComboBox>(*form, QStringLiteral("ZentralenAuswahl"))->currentIndex(), 2);
    EXPECT_TRUE(child<QGroupBox>(*form, QStringLiteral("SerialGroup"))->isVisible());
    EXPECT_FALSE(child<QGroupBox>(*form, QStringLiteral("NetzwerkGroup"))->isVisible());
    EXPECT_EQ(child<QComboBox>(*form, QStringLiteral("BaudRateBox"))->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(child<QComboBox>(*form, QStringLiteral("ComPortBox"))->currentData().toString(), QStringLiteral("COM1"));

    auto* choice = child<QComboBox>(*form, QStringLiteral("ZentralenAuswahl"));
    // Setting the index alone does not switch anything. The handler reacts to activated, which is
    // why it is emitted by hand.
    choice->setCurrentIndex(6);
    Q_EMIT choice->activated(6);
    EXPECT_FALSE(child<QGroupBox>(*form, QStringLiteral("SerialGroup"))->isVisible());
    EXPECT_TRUE(child<QGroupBox>(*form, QStringLiteral("NetzwerkGroup"))->isVisible());
    // Choosing index 6 switches to the network group with port 15731. It shows the take key, but
    // nothing is stored yet, so save stays disabled.
    EXPECT_EQ(child<QLineEdit>(*form, QStringLiteral("IpPortEdit"))->text(), QStringLiteral("15731"));
    auto* take = child<QPushButton>(*form, QStringLiteral("NeuZentraleUebernehmenBtn"));
    ASSERT_TRUE(take->isVisible());
    EXPECT_FALSE(child<QPushButton>(*form, QStringLiteral("SpeichernBtn"))->isEnabled());

    QTest::mouseClick(take, Qt::LeftButton);
    // Taking the choice stores type 6 and updates the label, which enables save.
    EXPECT_EQ(programm.settings.ZentraleTyp, 6);
    EXPECT_EQ(child<QLabel>(*form, QStringLiteral("ZentraleLabel"))->text(), QStringLiteral("Märklin Central Station 2"));
    EXPECT_TRUE(child<QPushButton>(*form, QStringLiteral("SpeichernBtn"))->isEnabled());

    QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("ZentraleAnzeigenBtn")), Qt::LeftButton);
    const CoreMessage* show = recorder.last(Msg::WM_SHOWPROTOKOL);
    ASSERT_NE(show, nullptr);
    // The show key sends WM_SHOWPROTOKOL carrying the stored type 6.
    EXPECT_EQ(show->w.toNumber(), 6);
}

TEST_F(TSystemFormTest, OptionControlsChangeTheSettings)
{
    ProjectSettings& s = programm.settings;
    s.SettingsChanged = false;
    // Pairs each check box with its caption and the ProjectSettings field it edits, through a
    // member pointer.
    const struct {
        const char* box;
        const char* caption;
        bool ProjectSettings::*field;
    } boxes[] = {
        {"RasterAnzeigenCheck", "Raster anzeigen", &ProjectSettings::RasterAnzeigen},
        {"GleisplanInFarbeCheck", "Gleisplan in Farbe anzeigen", &ProjectSettings::GleisplanInFarbe},
        {"SignaleOhneNummerCheck", "Signale ohne Magnetartikelnr anzeigen", &ProjectSettings::ShowUnnumberedSignals},
        {"NichtAlleLoksanzeigenCheck", "Nur Loks anzeigen mit Adresse <> 0", &ProjectSettings::NichtAlleLoksanzeigen},
        {"LoksEinteilenCheck", "Loks anzeigen nach Zugart", &ProjectSettings::LoksEinteilen},
        {"SignalSchaltenCheck", "Signale nur schalten wenn Fahrstrasse damit gesetzt wird", &ProjectSettings::SignalSchalten},
        {"AlleLokfunktionenausschaltenCheck", "Alle Lok funktionen ausschalten in Schattenbahnhof",
         &ProjectSettings::AlleLokfunktionenausschalten},
        {"PowerOnByStartCheck", "Zentrale Einschalten bei Start", &ProjectSettings::PowerOnByStart},
        {"CS1_Fahren_mit_FahrstufenCheck", "CS1_Fahren_mit_Fahrstufen", &ProjectSettings::CS1_Fahren_mit_Fahrstufen},
        {"ContinuingRoutesBCheck", "B", &ProjectSettings::ContinuingRoutesB},
    };
    // For each box, the check state starts equal to the field, and one click flips the field. So
    // after the loop every field is inverted, and SettingsChanged is set.
    for (const auto& row : boxes) {
        auto* box = child<QCheckBox>(*form, QString::fromLatin1(row.box));
        EXPECT_EQ(box->text(), QString::fromUtf8(row.caption));
        const bool before = s.*row.field;
        EXPECT_EQ(box->isChecked(), before) << row.box;
        box->click();
        EXPECT_EQ(s.*row.field, !before) << row.box;
    }
    EXPECT_TRUE(s.SettingsChanged);

    child<QPushButton>(*form, QStringLiteral("IconFunktionsSpeedB1"))->click();
    // The first icon key selects picture set 1.
    EXPECT_EQ(s.FunktionBilderAuswahl, 1);
    child<QAbstractButton>(*form, QStringLiteral("LoknameRadio"))->click();
    EXPECT_EQ(s.LocoDisplayMode, QStringLiteral("LoknameAnzeigen"));
    // A stored mode that is neither shows pictures: one of the two is always chosen.
    s.LocoDisplayMode = QStringLiteral("LokAnzeigen?");
    form->refresh();
    EXPECT_TRUE(child<QAbstractButton>(*form, QStringLiteral("LokbilderRadio"))->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(*form, QStringLiteral("LoknameRadio"))->isChecked());

    // The steppers show their values zero-filled as in the file.
    const struct {
        const char* name;
        const char* after;
    } steppers[] = {
        {"FunktionenOnOffDelay", "00600"},
        {"Automaticdelay", "02200"},
        {"WartezeitzwischenMagnetArt", "350"},
        {"InfoAnzeigenDauer", "1500"},
    };
    // One Up click per stepper. The first two values are zero-filled to five digits, while the
    // last two are shown without padding.
    for (const auto& row : steppers) {
        const QString name = QString::fromLatin1(row.name);
        child<QPushButton>(*form, name + QStringLiteral("Up"))->click();
        EXPECT_EQ(child<QLineEdit>(*form, name + QStringLiteral("Edit"))->text(), QString::fromLatin1(row.after)) << row.name;
    }

    auto* accessories = child<QLineEdit>(*form, QStringLiteral("MagnetArtikelAnzahlEdit"));
    accessories->clear();
    // The x is rejected, so "3x0" becomes 30. Adding a 0 would make 300, but the field caps it at
    // 250, and the setting and the maximum label follow that value.
    QTest::keyClicks(accessories, QStringLiteral("3x0"));
    EXPECT_EQ(accessories->text(), QStringLiteral("30"));
    QTest::keyClicks(accessories, QStringLiteral("0"));
    EXPECT_EQ(accessories->text(), QStringLiteral("250"));
    EXPECT_EQ(s.MagnetArtikelAnzahl, 250);
    EXPECT_EQ(child<QLabel>(*form, QStringLiteral("MaxMagnetartikelLabel"))->text(), QStringLiteral("Max Magnetartikel : 250"));

    // The route time limit is taken when the field is left.
    auto* zeitlimit = child<QLineEdit>(*form, QStringLiteral("FahrstrasseZeitlimitEdit"));
    EXPECT_EQ(zeitlimit->text(), QStringLiteral("180"));
    zeitlimit->setFocus();
    zeitlimit->clear();
    QTest::keyClicks(zeitlimit, QStringLiteral("45"));
    // Return ends the edit, and only then is 45 stored.
    QTest::keyClick(zeitlimit, Qt::Key_Return);
    EXPECT_EQ(s.FahrstrasseZeitlimit, 45);
}

// The route-check option holds for this run only: the project's settings do not change.
TEST_F(TSystemFormTest, RouteCheckOptionIsNotStored)
{
    programm.settings.SettingsChanged = false;
    auto* box = child<QCheckBox>(*form, "FahrstrasseNachGleisplanAenderungTestenCheck");
    EXPECT_EQ(box->text(), "Fahrstrasse nach Gleisplan-änderung testen");
    EXPECT_FALSE(box->isChecked());
    // The flag lives on the TSystem object, so the project settings stay unchanged.
    box->click();
    EXPECT_TRUE(fenster.system().FahrstrasseNachGleisplanAenderungTesten);
    EXPECT_FALSE(programm.settings.SettingsChanged);
    box->click();
    EXPECT_FALSE(fenster.system().FahrstrasseNachGleisplanAenderungTesten);
}

TEST_F(TSystemFormTest, FolderFieldIsRedWhileTheFolderIsMissing)
{
    auto* loco = child<QLineEdit>(*form, QStringLiteral("LokBilderVerzeichnisEdit"));
    loco->setFocus();
    loco->selectAll();
    // Enter replaces the selected text, and a path to a folder that does not exist is still
    // stored.
    QTest::keyClicks(loco, programFolder() + QStringLiteral("Fehlt"));
    QTest::keyClick(loco, Qt::Key_Return);
    EXPECT_EQ(programm.settings.LocoPictureFolder, programFolder() + QStringLiteral("Fehlt"));
    EXPECT_EQ(loco->palette().color(QPalette::Base), QColor(Qt::red));

    loco->selectAll();
    QTest::keyClicks(loco, programFolder() + QStringLiteral("Projekte"));
    QTest::keyClick(loco, Qt::Key_Return);
    // An existing folder takes the red base colour away again.
    EXPECT_NE(loco->palette().color(QPalette::Base), QColor(Qt::red));
}
TEST_F(TSystemFormTest, SoundPageEditsTheChosenBox)
{
    SoundOutput& sound = fenster.system().sound();
    auto* list = child<QListWidget>(*form, QStringLiteral("SoundBoxListe"));
    auto* volume = child<QSlider>(*form, QStringLiteral("VolumeSlider"));
    auto* balance = child<QSlider>(*form, QStringLiteral("BalanceSlider"));
    auto* activate = child<QPushButton>(*form, QStringLiteral("AktivierenBtn"));
    // The list rows map to sound boxes 4 and 5, as the indices below show. Row 0 is box 4 and row
    // 1 is box 5.
    ASSERT_EQ(list->count(), 2); // two speakers: the left and the right box
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Sound Linke Box"));
    EXPECT_FALSE(volume->isEnabled()) << "disabled until a box is chosen";
    EXPECT_EQ(volume->maximum(), 100);
    EXPECT_EQ(balance->minimum(), -100);

    list->setCurrentRow(1);
    EXPECT_EQ(sound.SelectedBox, 5);
    // Choosing a row enables the sliders and fills in the name and test tooltip for that box.
    EXPECT_TRUE(volume->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*form, QStringLiteral("SoundNameEdit"))->text(), QStringLiteral("Sound Rechte Box"));
    EXPECT_EQ(child<QPushButton>(*form, QStringLiteral("SoundTestBtn"))->toolTip(), QStringLiteral("Sound an Sound Rechte Box abspielen"));
    volume->setValue(45);
    balance->setValue(-60);
    // Slider moves write straight into the chosen box.
    EXPECT_EQ(sound.boxes()[5].Volume, 45);
    EXPECT_EQ(sound.boxes()[5].Balance, -60);

    activate->click();
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    // Activating checks the box's row and turns the key into its opposite.
    EXPECT_EQ(activate->text(), QStringLiteral("Deaktivieren"));
    list->item(0)->setCheckState(Qt::Checked);
    // Ticking a row directly also activates that box.
    EXPECT_TRUE(sound.boxes()[4].Active);

    auto* name = child<QLineEdit>(*form, QStringLiteral("SoundNameEdit"));
    name->setText(QStringLiteral("Bahnsteig"));
    child<QPushButton>(*form, QStringLiteral("NameAendernBtn"))->click();
    // The name key copies the edited name into the box and its list row.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Bahnsteig"));
    EXPECT_TRUE(child<QPlainTextEdit>(*form, QStringLiteral("SystemLogMemo"))->toPlainText().contains(QStringLiteral("BASS Initialisiert")));
}

TEST_F(TSystemFormTest, FallbackCheckBoxFollowsTheAnswer)
{
    auto* check = child<QCheckBox>(*form, QStringLiteral("MMSystemCheck"));
    EXPECT_EQ(check->text(), QStringLiteral("Wenn Sound mit BASS nicht funktioniert - Sound über MMSystem einschalten"));
    dialogs.yesNoAnswers = {false};
    check->click();
    // Each click asks first, and a No answer leaves the box unticked.
    EXPECT_FALSE(check->isChecked()) << "No keeps the mode";

    dialogs.yesNoAnswers = {true};
    check->click();
    EXPECT_TRUE(check->isChecked());
    // After a Yes the volume slider's maximum becomes 65500, and the balance slider reads 5.
    EXPECT_EQ(child<QSlider>(*form, QStringLiteral("VolumeSlider"))->maximum(), 65500);
    EXPECT_EQ(child<QSlider>(*form, QStringLiteral("BalanceSlider"))->value(), 5);
}
} // namespace
