// The shipped demo project: it is what make-demo builds, it opens in the program, and its trains
// run from station to station in automatic operation on the program's own contact simulation.
#include "DemoFixture.h"
#include "core/TextFields.h"
#include "operation/Diagnose.h"
#include "operation/FahrstrassenDienste.h"
#include "operation/Zugsteuerung.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <set>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct GeoeffneteDemo : DemoProgramm {
    GeoeffneteDemo()
    {
        info().OpenProject(false);
        scheduler.advance(10000); // the opening sequence's waits
    }
};

} // namespace

TEST(DemoProjekt, ShippedFilesAreWhatTheGeneratorBuilds)
{
    QTemporaryDir gebaut;
    ASSERT_EQ(DemoProjektSchreiben(gebaut.path()), QString());
    const QDir shipped(ShippedDemoFolder());
    QStringList namen = DemoDateiNamen();
    QStringList vorhanden = shipped.entryList(QDir::Files);
    namen.sort();
    vorhanden.sort();
    EXPECT_EQ(vorhanden, namen);
    for (const QString& name : DemoDateiNamen()) {
        EXPECT_EQ(readFile(shipped.filePath(name)), readFile(QDir(gebaut.path()).filePath(name)))
            << name.toStdString() << ": rebuild with make-demo data";
    }
}

TEST(DemoProjekt, OpensOnTheSimulatedEcosWithThreeTrainsInStations)
{
    GeoeffneteDemo f;
    EXPECT_EQ(f.programm->ProjektName, DemoProjektName);
    EXPECT_EQ(f.programm->ZentraleTyp(), 8);
    EXPECT_EQ(f.programm->settings.IpAddress, "127.0.0.1");
    EXPECT_EQ(f.programm->settings.IpPort, DemoEcosPort);
    EXPECT_TRUE(f.dialogs.asked.isEmpty()) << f.dialogs.asked.join('\n').toStdString();
    const std::vector<TZug*> zuge = f.zuge();
    ASSERT_EQ(zuge.size(), 3u);
    for (const TZug* z : zuge) {
        SCOPED_TRACE(z->ZugName.toStdString());
        EXPECT_NE(z->ZugHaltestelleID, KeineHaltestelle);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Loks/") + z->ZugBildDatei));
        EXPECT_NE(z->ECOSID, "0000");
    }
    // Every station track leaves towards each open end on two routes, each with a braking
    // contact just before its target. Mittelberg is run by direction: the routes into a track
    // against its direction are hidden.
    ASSERT_EQ(f.d().HaltestellenListe.size(), 6u);
    QStringList versteckt;
    for (const auto& s : f.d().HaltestellenListe) {
        std::map<int, int> jeRichtung;
        for (const auto& r : s->HaltestelleFahrstrassen) {
            ++jeRichtung[r->FahrstrasseRichtung];
            if (r->FahrstrasseAusblenden) {
                versteckt << s->HaltestelleName + u'>' + f.d().HaltestelleVonId(r->ZielHaltestelleID)->HaltestelleName;
            }
            ASSERT_EQ(r->ZugDatenListe.size(), 3u);
            for (const auto& daten : r->ZugDatenListe) {
                EXPECT_EQ(daten->ZugDatenBremskontakt[0], r->FahrstrasseKontakte[static_cast<size_t>(r->KontaktAnzahl() - 1)])
                    << r->FahrstrasseName.toStdString();
            }
        }
        for (const auto& [richtung, n] : jeRichtung) {
            EXPECT_EQ(n, 2) << s->HaltestelleName.toStdString() << " direction " << richtung;
        }
    }
    EXPECT_EQ(versteckt, QStringList({"Altenbach1>Mittelberg2", "Altenbach2>Mittelberg2", "Zollhafen1>Mittelberg1",
                                      "Zollhafen2>Mittelberg1"}));
    EXPECT_EQ(f.routen().size(), 16u);
}

TEST(DemoProjekt, RunsAnHourInAutomaticOperationOnTheContactSimulation)
{
    GeoeffneteDemo f;
    const std::vector<TFahrstrasse*> routen = f.routen();
    ASSERT_EQ(routen.size(), 16u);
    f.fenster->diagnose().SimulationEinschalten();
    f.haupt().AutomaticSchalten();
    for (TZug* z : f.zuge()) {
        z->AutomaticUmschalten(true);
    }
    struct Lauf {
        int status = 0;
        TZug* zug = nullptr;
        int gestartet = 0;
        int angekommen = 0;
    };
    std::map<const TFahrstrasse*, Lauf> laeufe;
    std::map<const TZug*, std::set<QString>> besucht; // the stations (without track number) reached
    std::set<int> kreuzungsGleise;                    // the Mittelberg tracks reached
    int ankuenfte = 0;
    const auto beobachten = [&] {
        for (TFahrstrasse* route : routen) {
            Lauf& l = laeufe[route];
            if (l.status == 0 && route->FahrstrasseStatus != 0) {
                l.zug = route->AktuelleZugDaten->ZugDatenZug;
                ++l.gestartet;
            } else if (l.status != 0 && route->FahrstrasseStatus == 0) {
                const THaltestelle* ziel = f.d().HaltestelleVonId(route->ZielHaltestelleID);
                EXPECT_EQ(l.zug->ZugHaltestelleID, route->ZielHaltestelleID) << route->FahrstrasseName.toStdString();
                EXPECT_EQ(ziel->HaltestelleElement->Zug, l.zug);
                besucht[l.zug].insert(ziel->HaltestelleName.chopped(1));
                if (ziel->HaltestelleName.startsWith(u"Mittelberg")) {
                    kreuzungsGleise.insert(ziel->HaltestelleID);
                }
                ++l.angekommen;
                ++ankuenfte;
            }
            l.status = route->FahrstrasseStatus;
        }
    };
    for (int t = 0; t < 3600 * 1000; t += 100) {
        f.scheduler.advance(100);
        beobachten();
    }
    // Automatic off: the runs under way go to their end.
    f.haupt().AutomaticSchalten();
    for (int t = 0; t < 60 * 1000; t += 100) {
        f.scheduler.advance(100);
        beobachten();
    }

    EXPECT_GT(ankuenfte, 150) << "a round trip of each train takes about two minutes";
    for (const TFahrstrasse* route : routen) {
        EXPECT_EQ(laeufe[route].gestartet, laeufe[route].angekommen) << route->FahrstrasseName.toStdString();
        EXPECT_EQ(route->FahrstrasseStatus, 0);
    }
    const std::set<QString> alle = {"Altenbach", "Mittelberg", "Zollhafen"};
    for (const TZug* z : f.zuge()) {
        EXPECT_EQ(besucht[z], alle) << z->ZugName.toStdString();
        EXPECT_FALSE(z->ZugAktiv);
        EXPECT_NE(z->ZugHaltestelleID, KeineHaltestelle);
    }
    EXPECT_EQ(kreuzungsGleise.size(), 2u) << "trains pass each other in Mittelberg";
    EXPECT_TRUE(f.fenster->zugsteuerung().ZugsteuerungHiPriorityListe().empty());
    EXPECT_TRUE(f.fenster->zugsteuerung().ZugsteuerungLoPriorityListe().empty());
}

// A damaged project file is reported when the project opens, and after "Beenden" it and the files
// whose contents depend on it are byte for byte as they were: nothing read from it is written.
TEST(DemoProjekt, DamagedFilesAreReportedAndLeftAsTheyWere)
{
    const struct {
        const char* name;
        const char* datei;
        std::function<QByteArray(QByteArray)> beschaedigen;
        const char* meldung;
    } faelle[] = {
        {"a negative station count", ".hs2", [](QByteArray b) { return b.replace("Anzahl Haltestellen : 006", "Anzahl Haltestellen : -6"); },
         "Haltestellen können nicht geladen werden."},
        {"a station count too small", ".hs2", [](QByteArray b) { return b.replace("Anzahl Haltestellen : 006", "Anzahl Haltestellen : 003"); },
         "Haltestellen können nicht geladen werden."},
        {"a negative route count", ".Fs4", [](QByteArray b) { return b.replace("002 Anz Fahrstrassen", "-02 Anz Fahrstrassen"); },
         "Fahrsrassen können nicht geladen werden."},
        {"LF CR line ends", ".Fs4", [](QByteArray b) { return b.replace("\r\n", "\n\r"); }, "Fahrsrassen können nicht geladen werden."},
        {"settings cut in half", ".pro", [](QByteArray b) { return b.left(b.size() / 2); }, "Fehler in der Projektdatei"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        DemoProgramm f;
        const QString ordner = f.path(QStringLiteral("Projekte/") + DemoProjektName + u'/');
        const QString kaputt = ordner + DemoProjektName + QString::fromLatin1(fall.datei);
        const QByteArray bytes = fall.beschaedigen(readFile(kaputt));
        ASSERT_NE(bytes, readFile(kaputt));
        f.write(QStringLiteral("Projekte/") + DemoProjektName + u'/' + DemoProjektName + QString::fromLatin1(fall.datei), bytes);
        f.dialogs.defaultAnswer = true;
        f.start(); // the settings are read when the program starts
        f.info().ShowStartWindow();
        std::map<QString, QByteArray> vorher;
        for (const char* endung : {".pro", ".hs2", ".Fs4", ".Zug"}) {
            vorher[QString::fromLatin1(endung)] = readFile(ordner + DemoProjektName + QString::fromLatin1(endung));
        }
        f.info().OpenProject(false);
        f.scheduler.advance(10000);
        f.info().EndProgram(false);
        f.scheduler.advance(5000);
        EXPECT_TRUE(f.dialogs.asked.join(u'|').contains(QString::fromUtf8(fall.meldung))) << f.dialogs.asked.join(u'|').toStdString();
        EXPECT_EQ(readFile(kaputt), bytes);
        for (const auto& [endung, inhalt] : vorher) {
            if (endung == QStringLiteral(".pro") && QString::fromLatin1(fall.datei) != endung) {
                continue; // the settings of an intact file are saved as they are
            }
            EXPECT_EQ(readFile(ordner + DemoProjektName + endung), inhalt) << endung.toStdString();
        }
    }
}
