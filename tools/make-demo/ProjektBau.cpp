/*
 * Builds a complete project folder from a Projekt and a Bauplan. ProjektSchreiben creates the
 * folder and a window-less program, then fills the vehicle database and copies its trains. It
 * creates the stations in listed order, builds the plan, and calls the Bauplan's betrieb callback
 * for routes and driving data before DateienSchreiben writes every file. Trains are found by name
 * (Zuge, ecosLoks) or by ECoS id (Szenario), so each Zug's name and ecosId must match the default
 * database.
 */
#include "ProjektBau.h"

#include "DefaultData.h"
#include "core/FileSave.h"
#include "diagram/GleisplanDatei.h"
#include "core/LineFile.h"
#include "drivers/ecos/EcosListen.h"
#include "operation/LokLeiste.h"
#include "operation/ZugDatei.h"
#include "settings/ProjectSettingsFile.h"

namespace ProjektBau {

namespace {

// Both the accessory list and the scenario call ecosZubehoer, which numbers from here on every
// call, so the two files give each accessory the same id.
constexpr int kErsteZubehoerId = 20000;
// Szenario writes p.module consecutive module numbers starting here: 100, 101, ...
constexpr int kErstesModul = 100;

// The pixel position of the top-left corner of cell (x, y).
int pixelX(int x) { return 8 + 21 * x - 20; }
// Cells are 21 pixels apart and cell 1 starts at (8, 30); column 3 gives 8 + 63 - 20 = 51.
int pixelY(int y) { return 30 + 21 * y - 20; }

// Records follow the Projekt's order; a name that matches several program trains yields one record
// for each.
std::vector<LokRecord> ecosLoks(const std::vector<std::unique_ptr<TZug>>& zuge, const Projekt& p)
{
    std::vector<LokRecord> loks;
    for (const Zug& z : p.zuge) {
        for (const auto& zug : zuge) {
            if (zug->ZugName == QString::fromUtf8(z.name)) {
                LokRecord lok;
                lok.Key = QString::fromLatin1(z.ecosId);
                lok.Addr = zug->Addr;
                lok.Name = zug->ZugName;
                lok.Protokoll = QStringLiteral("DCC");
                lok.Fahrstufen = 128;
                lok.SymbolText = zug->ZugArt;
                loks.push_back(lok);
            }
        }
    }
    return loks;
}

std::vector<MagRecord> ecosZubehoer(const Projekt& p)
{
    std::vector<MagRecord> mags;
    int id = kErsteZubehoerId;
    for (const Zubehoer& z : p.zubehoer) {
        MagRecord m;
        m.Id = QString::number(id++);
        m.Addr = z.adresse;
        m.Name = QString::fromUtf8(z.name);
        m.Protokoll = QStringLiteral("DCC");
        mags.push_back(m);
    }
    return mags;
}

QString zeilenSchreiben(const QDir& ordner, const QString& name, const QStringList& zeilen)
{
    QString error;
    // SaveFileAtomically fills `error` only on failure, so an empty return means the file was
    // written.
    SaveFileAtomically(ordner.filePath(name), LineWriter::JoinLines(zeilen), &error);
    return error;
}

// The scenario is a plain text file of the simulator: UTF-8, one item per line.
QString textSchreiben(const QDir& ordner, const QString& name, const QStringList& zeilen)
{
    QString error;
    // Every line, the last one too, ends with a newline.
    SaveFileAtomically(ordner.filePath(name), (zeilen.join(u'\n') + u'\n').toUtf8(), &error);
    return error;
}

} // namespace

void GeradeStrecke(std::vector<Teil>& plan, int von, int bis, int y, int kontakt)
{
    // Both ends are inclusive; when `von` is greater than `bis`, nothing is added.
    for (int x = von; x <= bis; ++x) {
        plan.push_back({Gerade, x, y, kontakt});
    }
}

void Diagonale(std::vector<Teil>& plan, int x, int y, int n, bool steigend, int kontakt)
{
    for (int i = 0; i < n; ++i) {
        // Rising means the row number falls: cell i sits at (x + i, y - i).
        plan.push_back({steigend ? DiagonaleSwNo : DiagonaleNwSo, x + i, steigend ? y - i : y + i, kontakt});
    }
}

QStringList DateiNamen(const Projekt& p)
{
    // DateienSchreiben addresses these by index 0..8, and the scenario names entry 2, the plan
    // file, as its plan.
    return {p.name + QStringLiteral(".pro"), QStringLiteral("Fahrzeuge20.lda"), p.name + QStringLiteral(".da2"),
            p.name + QStringLiteral(".hs2"), p.name + QStringLiteral(".Fs4"), p.name + QStringLiteral(".Zug"),
            QStringLiteral("EC2Loks.lda"), QStringLiteral("EC2MagnetArt.ma2"), p.szenarioDatei};
}

void Fahrzeuge(FahrzeugDatenbank& db, const Projekt& p)
{
    BeispielDatenbankFuellen(db);
    for (FahrzeugKnoten* k : db.artikel()) {
        for (const Zug& z : p.zuge) {
            if (k->daten.Name == QString::fromUtf8(z.name)) {
                k->daten.CommandStationId = QString::fromLatin1(z.ecosId);
                // Sold = 0 returns a sold locomotive to service, so the program takes it over as a
                // train.
                k->daten.Sold = 0;
            }
        }
    }
}

void PlanBauen(KopflosesProgramm& k, const std::vector<Teil>& plan, const std::vector<Beschriftung>& beschriftungen)
{
    for (const Teil& t : plan) {
        GridElementDaten g;
        g.GleisBildNr = t.kind;
        g.PosX = t.x;
        g.PosY = t.y;
        g.GleisKontaktNr = t.kontakt;
        g.MagnetArtNr = t.magnetArt;
        g.HaltestelleNr = t.station;
        g.MagnetArtNr0 = t.signalLinks;
        g.MagnetArtNr1 = t.signalRechts;
        k.bild.CreateGridElement(g);
    }
    // The grid and contact lists are rebuilt once, after every element exists; labels are separate
    // text elements and do not need the rebuild.
    k.bild.RebuildGrid();
    k.bild.RebuildContactLists();
    for (const Beschriftung& b : beschriftungen) {
        TTextElement* text = k.bild.CreateTextElement();
        text->Left = pixelX(b.spalte);
        text->Top = pixelY(b.zeile);
        text->Width = 125;
        text->Text = QString::fromUtf8(b.text);
        text->FontSize = 10;
        text->FontBold = true;
    }
}

std::vector<TZug*> Zuge(const BetriebsDaten& daten, const Projekt& p)
{
    std::vector<TZug*> zuge;
    // Looping over p.zuge first keeps the Projekt's order, so index i matches p.zuge[i] when each
    // name matches exactly one train.
    for (const Zug& z : p.zuge) {
        for (const auto& zug : daten.ZugListe) {
            if (zug->ZugName == QString::fromUtf8(z.name)) {
                zuge.push_back(zug.get());
            }
        }
    }
    return zuge;
}

void ZugeAufstellen(BetriebsDaten& daten, const Projekt& p)
{
    const std::vector<TZug*> zuge = Zuge(daten, p);
    for (size_t i = 0; i < zuge.size(); ++i) {
        TZug& zug = *zuge[i];
        // Every train faces forward, and the station's direction is set to the direction the train
        // leaves in; Szenario derives the heading from both.
        zug.ZugRichtung = 0;
        zug.ZugSichtbar = true;
        zug.PanelLeft = p.zuge[i].panelLeft;
        zug.PanelTop = p.panelTop;
        THaltestelle& station = *daten.HaltestelleVonId(p.zuge[i].station);
        station.HaltestelleElement->ZugZuweisen(&zug);
        station.HaltestelleRichtung = p.zuge[i].richtung;
    }
}

QStringList Szenario(const BetriebsDaten& daten, const QString& plan, const Projekt& p)
{
    QStringList s = {p.szenarioKopf, QStringLiteral("info \"ECoS2\" 0.5 4.2.6 2.0")};
    QStringList orte;
    for (const Zug& z : p.zuge) {
        const TZug* zug = nullptr;
        for (const auto& kandidat : daten.ZugListe) {
            // Deleted trains are skipped; when several trains match, the last one wins.
            if (!kandidat->ZugGeloescht && kandidat->ECOSID == QLatin1String(z.ecosId)) {
                zug = kandidat.get();
            }
        }
        if (zug == nullptr) {
            continue;
        }
        s << QStringLiteral("loco %1 %2 DCC128 \"%3\" %4").arg(zug->ECOSID).arg(zug->Addr).arg(zug->ZugName).arg(zug->ZugRichtung);
        const THaltestelle* station = daten.HaltestelleVonId(zug->ZugHaltestelleID);
        if (station != nullptr && station->HaltestelleElement != nullptr) {
            // The train heads east when "station leaves to the right" and "loco forward" are both
            // true or both false; for example, HaltestelleRichtung 0 with ZugRichtung 0 gives E.
            const bool nachRechts = (station->HaltestelleRichtung == 1) == (zug->ZugRichtung == 0);
            orte << QStringLiteral("place %1 %2 %3 %4 %5")
                        .arg(zug->ECOSID, station->HaltestelleElement->Name, nachRechts ? QStringLiteral("E") : QStringLiteral("W"))
                        .arg(z.laenge)
                        .arg(z.massstab);
        }
    }
    for (const MagRecord& m : ecosZubehoer(p)) {
        s << QStringLiteral("accessory %1 %2 \"%3\"").arg(m.Id).arg(m.Addr).arg(m.Name);
    }
    for (int i = 0; i < p.module; ++i) {
        s << QStringLiteral("module %1").arg(kErstesModul + i);
    }
    s << QStringLiteral("plan ") + plan;
    // The place lines come after the plan line because they name station elements of that plan.
    return s + orte;
}

QString DateienSchreiben(const QDir& ordner, KopflosesProgramm& k, const FahrzeugDatenbank& db, const Projekt& p)
{
    ProjectFileContext kontext;
    kontext.projectName = p.name;
    kontext.dateText = p.datum;
    kontext.fileExisted = false;
    const QStringList namen = DateiNamen(p);
    LokLeistenLage lokLeiste; // where a new project's bar stands
    QString error = zeilenSchreiben(ordner, namen[0], ProjectSettingsLines(p.einstellungen, kontext));
    // The initializer list runs every writer before the loop starts, so each file is attempted
    // even after a failure.
    for (const QString& e :
         {db.schreibenDatei(ordner.filePath(namen[1])), zeilenSchreiben(ordner, namen[2], k.gleisplan().PlanLines()),
          zeilenSchreiben(ordner, namen[3], k.stationen.HaltestellenLines()),
          zeilenSchreiben(ordner, namen[4], k.stationen.FahrstrassenLines()),
          zeilenSchreiben(ordner, namen[5], k.zugDatei(lokLeiste).ZugLines()),
          LokListeSchreiben(ordner.filePath(namen[6]), ecosLoks(k.daten.ZugListe, p)),
          MagListeSchreiben(ordner.filePath(namen[7]), ecosZubehoer(p)),
          textSchreiben(ordner, namen[8], Szenario(k.daten, namen[2], p))}) {
        // Only the first error text is kept.
        if (error.isEmpty()) {
            error = e;
        }
    }
    return error;
}

QString ProjektSchreiben(const QString& ordnerPfad, const Projekt& p, const Bauplan& bau)
{
    const QDir ordner(ordnerPfad);
    // mkpath(".") creates the folder together with any missing parents.
    if (!ordner.mkpath(QStringLiteral("."))) {
        return QStringLiteral("Ordner kann nicht angelegt werden: ") + ordnerPfad;
    }
    KopflosesProgramm k(ordner.absolutePath() + u'/');
    k.programm.ProjektName = p.name;
    FahrzeugDatenbank db;
    Fahrzeuge(db, p);
    // The trains exist before the stations and routes, so betrieb and ZugeAufstellen can find
    // them.
    k.daten.ZugeAusDatenbank(db);
    for (const char* name : bau.stationen) {
        k.daten.HaltestelleNeu(QString::fromLatin1(name));
    }
    PlanBauen(k, bau.plan, bau.beschriftungen);
    // betrieb runs only after the plan stands, so route searches see the finished grid and the
    // station elements.
    bau.betrieb(k, p);
    return DateienSchreiben(ordner, k, db, p);
}

} // namespace ProjektBau
