// Starts the program: resolves the program folder, builds the program-wide state, the windows'
// logic in their fixed order and their widgets, shows the start window and runs the event loop.
#include "core/Clock.h"
#include "core/MessageBus.h"
#include "core/ProgramFolder.h"
#include "settings/Programm.h"
#include "core/QtScheduler.h"
#include "program/StartProgram.h"
#include "program/TInfo.h"
#include "settings/TSystem.h"
#include "ui/Anwendung.h"
#include "ui/QtDialogs.h"
#include "ui/TFahrzeugForm.h"
#include "ui/TInfoForm.h"
#include "ui/TLogBuchForm.h"
#include "ui/TProtokolEcosForm.h"
#include "drivers/ecos/TProtokolEcos.h"
#include "vehicles/LogBuch.h"
#include "vehicles/TFahrzeug.h"
#include "ui/TSystemForm.h"
#include "ui/TTrassolinForm.h"
#include "ui/TWebHilfeForm.h"
#include "ui/TZugVerfolgungForm.h"
#include "ui/TFahrstrasseCheckForm.h"
#include "ui/TFahrstrasseManuelForm.h"
#include "ui/THaltestelleInfoForm.h"
#include "ui/THaltestellenForm.h"
#include "ui/TZugdatenForm.h"
#include "ui/TZugEditForm.h"
#include "operation/Zug.h"
#include "operation/ZugEdit.h"
#include "operation/ZugdatenEditor.h"
#include "operation/Haltestellen.h"
#include "operation/FahrstrasseManuel.h"
#include "ui/TDiagnoseForm.h"
#include "operation/FahrstrasseCheck.h"
#include "operation/ZugVerfolgung.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AnwendungEinrichten(app);

    const ProgramFolderResult folder = ProgramFolder::resolve(
        QApplication::applicationDirPath(), ProgramFolder::argumentValue(QApplication::arguments()), QDir::homePath());
    if (!folder.ok()) {
        QMessageBox::critical(nullptr, QStringLiteral("Trassolin"), folder.error);
        return 1;
    }

    MessageBus bus;
    QtScheduler scheduler;
    SystemClock clock;
    QtDialogs dialogs;
    Programm programm(bus, scheduler, clock, dialogs, folder.folder);
    programm.userName = qEnvironmentVariable("USER");

    ProgrammFenster fenster(programm);
    TTrassolinForm mainForm(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                            fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    TSystemForm systemForm(programm.settings, fenster.system(), &mainForm);
    TInfoForm infoForm(programm.dialogs, programm, programm.settings, fenster.info(), &mainForm);
    dialogs.setParent(&mainForm);

    TSystem& system = fenster.system();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        system.screenHeight = screen->availableGeometry().height();
        system.mainWindowWidth = screen->availableGeometry().width();
        system.mainWindowHeight = screen->availableGeometry().height();
    }

    TLogBuchForm logbookForm(fenster.logbuch(), &mainForm);
    QObject::connect(&mainForm, &TTrassolinForm::logbookRequested, &logbookForm, [&fenster] { fenster.logbuch().Zeigen(); });
    TFahrzeugForm vehicleForm(programm.dialogs, programm, fenster.fahrzeuge(), fenster.lokVerbinden(), &mainForm);
    QObject::connect(&mainForm, &TTrassolinForm::vehicleDatabaseRequested, &vehicleForm, [&vehicleForm] {
        vehicleForm.show();
        vehicleForm.raise();
        vehicleForm.activateWindow();
    });
    QObject::connect(&vehicleForm, &TFahrzeugForm::seiteAnsehen, &vehicleForm,
                     [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    QObject::connect(&fenster.fahrzeuge(), &TFahrzeug::restartRequested, &fenster.info(),
                     [&fenster] { fenster.info().NeustartBeenden(); });
    // The protocol windows of the ECoS-protocol drivers; each shows itself on WM_SHOWPROTOKOL.
    std::vector<std::unique_ptr<TProtokolEcosForm>> protokolForms;
    for (int typ : {5, 7, 8}) {
        if (TProtokolEcos* driver = fenster.ecosProtokol(typ)) {
            protokolForms.push_back(std::make_unique<TProtokolEcosForm>(*driver, &mainForm));
            protokolForms.back()->setFahrzeugBaum(vehicleForm.model());
        }
    }
    // The editor's accessory chooser offers the connected ECoS-protocol station's accessories.
    mainForm.setMagnetArtikelQuelle([&fenster, &programm]() -> const std::vector<MagRecord>* {
        const TProtokolEcos* driver = fenster.ecosProtokol(programm.settings.ZentraleTyp);
        return driver != nullptr ? &driver->magnetArtikel() : nullptr;
    });
    // Train tracking: the main window's key and menu entry show and hide it, the key's hint says
    // what a press does.
    TZugVerfolgung& verfolgung = fenster.zugVerfolgung();
    TZugVerfolgungForm trackingForm(verfolgung, fenster.fahrzeuge().bilder, &mainForm);
    TZugVerfolgungForm::MitHauptfensterVerbinden(mainForm, verfolgung);
    // The route check, from the menu entry "&CheckFahrstrasse"; it checks each time it is shown.
    TFahrstrasseCheckForm routeCheckForm(fenster.fahrstrasseCheck(), &mainForm);
    mainForm.setFensterOeffner(QStringLiteral("CheckFahrstrasse"), [&fenster] { fenster.fahrstrasseCheck().Zeigen(); });
    // The station information, from Ctrl + right click on a station's display.
    THaltestelleInfoForm stationInfoForm(fenster.haltestelleInfo(), fenster.fahrzeuge().bilder, &mainForm);
    // The driving-data window, from a loco display's menu.
    TZugdatenForm zugdatenForm(fenster.zugdaten(), fenster.fahrzeuge().bilder, &mainForm);
    // The train window, from a train panel's info key, a loco display's menu and the
    // driving-data window.
    TZugEditForm zugEditForm(fenster.zugEdit(), fenster.fahrzeuge().bilder, &mainForm);
    QObject::connect(&mainForm, &TTrassolinForm::zugInfoRequested, &zugEditForm, [&fenster](TZug* zug) {
        if (zug != nullptr) {
            fenster.zugEdit().Oeffnen(*zug);
        }
    });
    // The station and route editor, from the main window's key and menu entry; it fills its tree
    // when it opens. Closing it applies and hides the driving-data window.
    THaltestellenForm stationsForm(fenster.haltestellen(), &mainForm);
    mainForm.setFensterOeffner(QStringLiteral("Haltestellen"), [&stationsForm] { stationsForm.zeigen(); });
    fenster.haltestellen().ZugdatenSchliessen = [&zugdatenForm, &fenster] {
        fenster.zugdaten().Schliessen(zugdatenForm.pos());
    };
    TFahrstrasseManuelForm manuelForm(fenster.fahrstrasseManuel(), &mainForm);
    // The route diagnosis, from the main window's key "Diagnose".
    TDiagnoseForm diagnoseForm(fenster.diagnose(), &mainForm);
    mainForm.setFensterOeffner(QStringLiteral("Diagnose"), [&diagnoseForm] { diagnoseForm.zeigen(); });
    TWebHilfeForm helpForm(programm.programFolder, &mainForm);
    QObject::connect(&trackingForm, &TZugVerfolgungForm::helpRequested, &helpForm, [&helpForm](int topic) { helpForm.showTopic(topic); });
    QObject::connect(&infoForm, &TInfoForm::helpRequested, &helpForm, [&helpForm](int topic) { helpForm.showTopic(topic); });
    QObject::connect(&mainForm, &TTrassolinForm::helpRequested, &helpForm, [&helpForm](int topic) { helpForm.showTopic(topic); });
    QObject::connect(&mainForm, &TTrassolinForm::backupRequested, &infoForm, [&fenster, &infoForm] {
        fenster.info().ShowInfoWindow();
        infoForm.openBackupBox();
    });

    const auto end = [&mainForm] {
        mainForm.endProgram();
        QApplication::quit();
    };
    QObject::connect(&fenster.info(), &TInfo::programEndRequested, &app, end);
    QObject::connect(&system, &TSystem::restartRequested, &fenster.info(), [&fenster] { fenster.info().NeustartBeenden(); });
    QObject::connect(&mainForm, &TTrassolinForm::settingsRequested, &systemForm, [&systemForm] {
        systemForm.show();
        systemForm.raise();
        systemForm.activateWindow();
    });

    mainForm.showMaximized();
    QTimer::singleShot(0, &infoForm, [&fenster] { fenster.info().ShowStartWindow(); });
    const int result = QApplication::exec();
    if (fenster.info().neustart) {
        QProcess::startDetached(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
    }
    return result;
}
