/*
 * Reads and writes two line-per-value text files: a station file and a route file that also holds
 * driving data for each train, filling and serializing the shared BetriebsDaten. The Open methods
 * get the lines through LineReader, which creates a default file when none exists, parse them by
 * position and set the read and error flags on BetriebsDaten. The Save methods refuse to write
 * unless the matching read flag is set and the error flag is clear, then rebuild the whole text
 * through the Lines methods. Routes look up stations by id or name and create driving data for
 * every train in ZugListe, so stations and trains must be loaded before OpenFahrstrassen.
 */
#include "operation/HaltestellenDatei.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "core/Dialogs.h"
#include "settings/ProjectSettings.h"
#include "core/TextFields.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "vehicles/LogBuch.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Separates the parts of a dialog message into their own lines.
const QString kCR = QStringLiteral("\r");
// Written after the three-column version from version(); when reading, istKopf only checks that
// the title is contained.
const QString kHaltestellenKopf = QStringLiteral("****************** Haltestellen Datei********************");
const QString kFahrstrassenKopf = QStringLiteral("************** Fahrstrassen Datei *********************");
// Written as the marker before the driving data; the reader only checks that this line starts with
// '*'.
const QString kZugdatenKopf = QStringLiteral("******** Fahrstrassen Zugdaten fur Jeden Zug****************");
// The trailing space matters: a plain "Reserve 4" line does not match, so no stored next id is
// read from it.
const QString kNaechsteId = QStringLiteral("Reserve 4 ");
// Stands in for a start or target station that is 0, unknown or deleted; on a version 35 or later
// read, its leading "999" is taken as the id.
const QString kGeloescht = QStringLiteral("999 Haltestelle gelöscht");

// The file version in front of a header line; "***" marks the oldest form.
int dateiVersion(const QString& kopf)
{
    // Example: "035****..." gives 35; a header whose first three columns are not a number gives 0.
    return kopf.startsWith(QStringLiteral("***")) ? 21 : ParseInt(Columns(kopf, 1, 3)).value_or(0);
}

// A header line of its kind: the version (or the oldest form's asterisks) and the title.
bool istKopf(const QString& zeile, const QString& titel)
{
    // Both parts are needed: a line with the title but neither a numeric prefix nor "***" in front
    // is rejected.
    return zeile.contains(titel) && (zeile.startsWith(QStringLiteral("***")) || ParseInt(Columns(zeile, 1, 3)).has_value());
}

// Fixed three-column number field, the unit that most read positions such as Columns(x, 1, 3)
// expect.
QString f3(qint64 n)
{
    return FixedField(n, 3);
}

QString f5(qint64 n)
{
    return FixedField(n, 5);
}

QString bit(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Keeps only references, so every argument must outlive this object.
HaltestellenDatei::HaltestellenDatei(Dialogs& dialogs, const InstallationParameters& parameters, BetriebsDaten& daten,
                                     const TGleisBild& bild, LogBuchSchreiber& logBuch)
    : dialogs_(dialogs),
      parameters_(parameters),
      daten_(daten),
      bild_(bild),
      logBuch_(logBuch)
{
}

QString HaltestellenDatei::version() const
{
    // Falls back to 41 when the installation's version string is not a number; every header
    // written starts with this value.
    return f3(ParseInt(parameters_.ProgramVersion).value_or(41));
}

// ---- stations -----------------------------------------------------------------------------------

bool HaltestellenDatei::OpenHaltestellen(const QString& path)
{
    // The list and both flags are reset first, so a failed read leaves no stations and blocks
    // SaveHaltestellen.
    BetriebsDaten& d = daten();
    d.HaltestellenLeeren();
    d.HaltestellenGelesen = false;
    d.HaltestellenFehler = false;
    const QString file = FindPathNoCase(path);
    // A missing file is only logged; reading goes on with the default lines created below.
    if (!QFileInfo::exists(file)) {
        logBuch_.LogBuchAdd(QStringLiteral("Gleisplan Datei nicht gefunden !!"), 1);
    }
    QString error;
    // The default content has five reserve lines, the header and a count of 000, which reads as
    // zero stations.
    const auto lines = LineReader::ReadLinesCreating(file,
                             {QStringLiteral("Reserve"), QStringLiteral("Reserve 1"), QStringLiteral("Reserve 2"),
                              QStringLiteral("Reserve 3"), QStringLiteral("Reserve 4"), version() + kHaltestellenKopf,
                              QStringLiteral("Anzahl Haltestellen : 000")},
                             &error);
    if (!lines) {
        dialogs_.information(error);
        d.HaltestellenFehler = true;
        return false;
    }
    readStations(*lines);
    // Marks the stations as read only when readStations raised no error; SaveHaltestellen checks
    // both flags.
    d.HaltestellenGelesen = !d.HaltestellenFehler;
    return !d.HaltestellenFehler;
}

void HaltestellenDatei::stationsFehler(const QString& text)
{
    dialogs_.information(QStringLiteral("Haltestellen können nicht geladen werden. ! ") + kCR + text + kCR
                         + QStringLiteral(" Fehler im Haltestellen Datei.  "));
    // The flag set here is what keeps SaveHaltestellen from overwriting the file.
    daten().HaltestellenFehler = true;
}

void HaltestellenDatei::readStations(const QStringList& lines)
{
    BetriebsDaten& d = daten();
    LineReader r(lines);
    // A file that LineReader does not accept is reported with its error text, and nothing is read
    // from it.
    if (!r.textOnly()) {
        stationsFehler(r.errorText());
        return;
    }
    // Skips the four fixed reserve lines; the fifth may carry the stored next station id.
    for (int i = 0; i < 4; ++i) {
        r.next();
    }
    const QString reserve4 = r.next();
    const QString kopf = r.next();
    // Stored before the header check, so it is set even for a file that is then rejected.
    HaltestellenVersion = dateiVersion(kopf);
    if (!istKopf(kopf, QStringLiteral("Haltestellen Datei"))) {
        stationsFehler(QStringLiteral("Zeile 6: keine Haltestellen Datei"));
        return;
    }
    // The count runs from its first column to the end of its line; it is not negative.
    const QString countLine = r.next();
    // The prefix is 22 characters long, so the number starts at column 23: "Anzahl Haltestellen :
    // 012" gives 12.
    const auto count = countLine.startsWith(QStringLiteral("Anzahl Haltestellen : ")) ? ParseInt(ColumnsFrom(countLine, 23)) : std::nullopt;
    if (!count || *count < 0 || !r.ok()) {
        stationsFehler(QStringLiteral("*2* Anzahl ") + countLine);
        return;
    }
    // Reset so the maximum below starts from the ids of this file only.
    d.NaechsteHaltestelleID = 0;
    // Each station takes 15 lines: ten values and five reserve lines, in the order
    // HaltestellenLines writes them.
    for (int k = 1; k <= *count; ++k) {
        auto h = std::make_unique<THaltestelle>();
        const QString s1 = r.next();
        h->HaltestelleRichtung = s1.startsWith(u'1') ? 1 : 0;
        // Before version 35, ids are the positions 0 to count-1; later, columns 3-6 follow the
        // direction digit and '*', so "1*0007******..." gives direction 1 and id 7.
        h->HaltestelleID = HaltestellenVersion < 35 ? k - 1 : ParseInt(Columns(s1, 3, 6)).value_or(0);
        d.NaechsteHaltestelleID = std::max(d.NaechsteHaltestelleID, h->HaltestelleID);
        h->HaltestelleName = r.next();
        // Numbers that cannot be read keep their defaults.
        h->HaltestelleSoundOrt = ParseInt(Columns(r.next(), 1, 3)).value_or(h->HaltestelleSoundOrt);
        h->HaltestelleArt = r.next();
        h->HaltestelleWarteZeit = ParseInt(Columns(r.next(), 1, 5)).value_or(h->HaltestelleWarteZeit);
        h->HaltestelleSoundDatei = r.next();
        h->HaltestelleSoundDateiLange = ParseInt(r.next()).value_or(h->HaltestelleSoundDateiLange);
        h->HaltestelleHierNichtFahren = r.next().startsWith(u'1');
        const QString zug = r.next();
        // An 11-character value gets two leading zeros, which matches the 13-character form
        // f5-f3-f3 written back for a linked element.
        h->ZugInHaltestelle = zug.size() == 11 ? QStringLiteral("00") + zug : zug;
        // Stations marked this way stay in the list but are left out by both writers.
        h->HaltestelleGeloescht = r.next() == QStringLiteral("Gelosscht");
        for (int i = 0; i < 5; ++i) {
            r.next();
        }
        // The check runs after the block is consumed; the station that failed is not added, and
        // the error flag blocks saving.
        if (!r.ok()) {
            dialogs_.information(QStringLiteral("Haltestellen können nicht geladen werden. ! ") + kCR + r.errorText() + kCR
                                 + QStringLiteral(" Fehler im Haltestellen Datei.  "));
            d.HaltestellenFehler = true;
            return;
        }
        d.HaltestellenListe.push_back(std::move(h));
    }
    // Non-blank lines after the last counted station mean that the count is too small, which is
    // treated as a fault.
    if (!r.onlyBlankLinesLeft(QStringLiteral("mehr Haltestellen als die Anzahl ") + countLine)) {
        stationsFehler(r.errorText());
        return;
    }
    // A deleted highest id is kept here, so it is never given out again.
    if (reserve4.startsWith(kNaechsteId)) {
        // Example: live ids 1 to 5 with "Reserve 4 0009" give 9, so ids 6 to 9, which may belong
        // to deleted stations, are not reused.
        d.NaechsteHaltestelleID = std::max(d.NaechsteHaltestelleID, ParseInt(reserve4.mid(kNaechsteId.size())).value_or(0));
    }
}

QStringList HaltestellenDatei::HaltestellenLines() const
{
    const BetriebsDaten& d = daten();
    std::vector<const THaltestelle*> stations;
    // Highest id among the stations that will be written; deleted ones do not count.
    int hoechste = 0;
    for (const auto& h : d.HaltestellenListe) {
        if (!h->HaltestelleGeloescht) {
            stations.push_back(h.get());
            hoechste = std::max(hoechste, h->HaltestelleID);
        }
    }
    QStringList out = {QStringLiteral("Reserve"), QStringLiteral("Reserve 1"), QStringLiteral("Reserve 2"), QStringLiteral("Reserve 3")};
    // The next id is written only when it is above every written id; otherwise readStations
    // recomputes it from the stations alone.
    out << (d.NaechsteHaltestelleID > hoechste ? kNaechsteId + FixedField(d.NaechsteHaltestelleID, 4) : QStringLiteral("Reserve 4"));
    out << version() + kHaltestellenKopf << QStringLiteral("Anzahl Haltestellen : ") + f3(static_cast<qint64>(stations.size()));
    for (const THaltestelle* h : stations) {
        QString zug = h->ZugInHaltestelle;
        // A station linked to a diagram element stores its current train, or KeinZugInHaltestelle
        // when there is none, instead of the text that was read.
        if (h->HaltestelleElement != nullptr) {
            const TZug* z = h->HaltestelleElement->Zug;
            zug = z == nullptr ? KeinZugInHaltestelle
                               : f5(z->ZugDatanbankNr) + u'-' + f3(z->ZugRichtung) + u'-' + f3(h->HaltestelleRichtung);
        }
        // The reader uses only the first character and columns 3-6 of this line; the label and
        // name after them are for readers of the file.
        out << QString::number(h->HaltestelleRichtung) + u'*' + FixedField(h->HaltestelleID, 4) + QStringLiteral("******Haltestelle- ")
                   + h->HaltestelleName
            << h->HaltestelleName << f3(h->HaltestelleSoundOrt) + QStringLiteral("HaltestelleSoundOrt") << h->HaltestelleArt
            << f5(h->HaltestelleWarteZeit) << h->HaltestelleSoundDatei << QString::number(h->HaltestelleSoundDateiLange)
            << bit(h->HaltestelleHierNichtFahren) + QStringLiteral(" HaltestelleHierNichtFahren") << zug
            << (h->HaltestelleGeloescht ? QStringLiteral("Gelosscht") : QStringLiteral("Reserve"));
        // Five reserve lines complete the 15-line block that readStations expects.
        for (int i = 0; i < 5; ++i) {
            out << QStringLiteral("Reserve");
        }
    }
    return out;
}

bool HaltestellenDatei::SaveHaltestellen(const QString& path, QString* error)
{
    // Writing a file that was not read cleanly could replace stations that were never loaded, so
    // it is refused with a message.
    if (!daten().HaltestellenGelesen || daten().HaltestellenFehler) {
        if (error) {
            *error = QStringLiteral("Die Haltestellen wurden nicht fehlerfrei gelesen und werden nicht gespeichert.");
        }
        return false;
    }
    // The result and any error come from SaveFileAtomically.
    return SaveFileAtomically(path, LineWriter::JoinLines(HaltestellenLines()), error);
}

// ---- routes -------------------------------------------------------------------------------------

bool HaltestellenDatei::OpenFahrstrassen(const QString& path)
{
    BetriebsDaten& d = daten();
    const QString file = FindPathNoCase(path);
    QString error;
    // The default file declares zero stations in both sections, with the marker line between them.
    const auto lines = LineReader::ReadLinesCreating(file,
                             {version() + kFahrstrassenKopf, QStringLiteral("000 Haltestellen"),
                              QStringLiteral("***************** Fahrstrassen *********************"), QStringLiteral("000 Haltestellen")},
                             &error);
    if (!lines) {
        dialogs_.information(error);
        d.Fahrstrasse_Err = true;
        return false;
    }
    readRoutes(*lines);
    // Set even after an error; SaveFahrstrassen is still blocked by Fahrstrasse_Err.
    d.FahrstrassenGelesen = true;
    return !d.Fahrstrasse_Err;
}

namespace {
// Reads the route file and collects what cannot be read; the first fault marks the file.
class RoutenLeser {
public:
    // Collects number faults as notes instead of stopping, so the reader keeps its place in the
    // file.
    RoutenLeser(const QStringList& lines, BetriebsDaten& daten) : r(lines), d(daten) {}
    int zahl(const QString& text, const QString& notiz)
    {
        // An unreadable number is noted with its current line and read as 0.
        const auto value = ParseInt(text);
        if (!value) {
            fehler(notiz + text);
        }
        return value.value_or(0);
    }
    // A count of blocks: a number, not negative.
    int anzahl(const QString& text, const QString& notiz)
    {
        const int n = zahl(text, notiz);
        // A negative count is turned into 0 so the loops that use it read nothing.
        if (n < 0) {
            fehler(notiz + text);
            return 0;
        }
        return n;
    }
    void fehler(const QString& notiz)
    {
        // The line number at the time of the fault is kept, so the notes can name their lines.
        notizen << QStringLiteral("Zeile %1: ").arg(r.lineNumber()) + notiz;
        d.Fahrstrasse_Err = true;
    }
    THaltestelle* station(const QString& line, int version) const
    {
        // From version 35, the id is in columns 1-3 ("007 Bahnhof" gives 7, and unreadable gives
        // -1); older files give the name after two characters.
        return version >= 35 ? d.HaltestelleVonId(ParseInt(Columns(line, 1, 3)).value_or(-1)) : d.HaltestelleVonName(line.mid(2));
    }
    LineReader r;
    BetriebsDaten& d;
    QStringList notizen;
};

// An element takes two lines: its name, then eight three-column numbers.
FahrstrasseElement elementLesen(LineReader& r, RoutenLeser& l, const TGleisBild& bild)
{
    FahrstrasseElement e;
    e.ElementName = r.next();
    const QString v = r.next();
    // Field i covers columns 3i+1 to 3i+3, so field 0 is columns 1-3 and field 7 is columns 22-24.
    const auto feld = [&](int i, const char* name) { return l.zahl(Columns(v, 3 * i + 1, 3 * i + 3), QString::fromLatin1(name)); };
    e.Spalte = feld(0, "Spalte ");
    e.Zeile = feld(1, "Zeile ");
    e.Stellung = feld(2, "Stellung ");
    e.ElementTyp = feld(3, "ElementTyp ");
    e.ElementArt = feld(4, "ElementArt ");
    e.GleisKontaktNr = feld(5, "GleisKontaktNr ");
    e.ElementModus = feld(6, "ElementModus ");
    e.StellungSetzen = feld(7, "StellungSetzen ");
    e.Gueltig = true;
    // The station number comes from the diagram cell at that column and row, not from the file; a
    // cell with no element leaves the default.
    if (const TGleisBildElement* g = bild.Zelle(e.Spalte, e.Zeile)) {
        e.HaltestelleNr = g->HaltestelleNr;
    }
    return e;
}

// The direction line of a route is six digits: then the target station line is missing.
bool istRichtungsZeile(const QString& line)
{
    // Matches the f3+f3 direction line, such as "001002"; a station line such as "007 Bahnhof"
    // contains a space and fails.
    return line.size() == 6 && std::all_of(line.begin(), line.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

void HaltestellenDatei::readRoutes(const QStringList& lines)
{
    BetriebsDaten& d = daten();
    const TGleisBild& bild = bild_;
    RoutenLeser l(lines, d);
    LineReader& r = l.r;
    if (!r.textOnly()) {
        routenFehler(r.errorText());
        return;
    }
    const QString kopf = r.next();
    const int v = dateiVersion(kopf);
    // Stored before the header check, as in readStations.
    FahrstrassenVersion = v;
    if (!istKopf(kopf, QStringLiteral("Fahrstrassen Datei"))) {
        routenFehler(QStringLiteral("Zeile 1: keine Fahrstrassen Datei"));
        return;
    }
    const int stationen = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("Anzahl Haltestellen "));
    // Each loop also stops once the reader fails, so a short file ends the parse instead of
    // reading past its end.
    for (int s = 0; s < stationen && r.ok(); ++s) {
        THaltestelle* h = l.station(r.next(), v);
        const int routen = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("Anz Fahrstrassen "));
        if (h == nullptr && d.HaltestellenFehler) {
            // The station file failed and was reported: its routes cannot be kept, but this file
            // is not reported again for it.
            d.Fahrstrasse_Err = true;
        }
        // Every block is read in full even for an unknown station, so that the following lines
        // stay aligned.
        for (int k = 0; k < routen && r.ok(); ++k) {
            const QString r1 = r.next();
            // From version 35, "012 Name" gives id 12 and the name after four characters; older
            // files number the routes by position and use the whole line as the name.
            const int id = v >= 35 ? l.zahl(Columns(r1, 1, 3), QStringLiteral("FahrstrasseID ")) : k;
            const QString name = v >= 35 ? r1.mid(4) : r1;
            TFahrstrasse verworfen; // the block of a station that does not exist is read and dropped
            TFahrstrasse& f = h ? *d.FahrstrasseNeu(*h, id, name) : verworfen;
            f.StartHaltestelleID = 0;
            f.FahrstrasseAnzeigeName = r.next();
            const int elemente = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("Anzahl Elemente "));
            for (int e = 0; e < elemente && r.ok(); ++e) {
                f.FahrstrasseElemente.push_back(elementLesen(r, l, bild));
            }
            // Older files name the station; the name follows a two-character or a number prefix.
            const auto stationsNr = [&](const QString& line) {
                const THaltestelle* x = l.station(line, v);
                if (x == nullptr && v < 35) {
                    x = d.HaltestelleVonName(line.mid(4));
                }
                // An unknown station gives 0, which FahrstrassenLines writes back as the
                // deleted-station line.
                return x ? x->HaltestelleID : 0;
            };
            f.StartHaltestelleID = stationsNr(r.next());
            QString richtung = r.next();
            // The target line is optional: when the line after the start is already six digits,
            // the target keeps its value and this line is the direction.
            if (!istRichtungsZeile(richtung)) {
                f.ZielHaltestelleID = stationsNr(richtung);
                richtung = r.next();
            }
            // "001002" gives direction 1 and target direction 2.
            f.FahrstrasseRichtung = l.zahl(Columns(richtung, 1, 3), QStringLiteral("FahrstrasseRichtung "));
            f.FahrstrasseRichtungZiel = l.zahl(Columns(richtung, 4, 6), QStringLiteral("FahrstrasseRichtungZiel "));
            const int weichen = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("Anzahl Weichen "));
            // The stored switch list, two lines per element, is skipped; WeichenListeErstellen is
            // called on the elements instead.
            for (int w = 0; w < 2 * weichen && r.ok(); ++w) {
                r.next();
            }
            f.WeichenListeErstellen();
            const QString kontakte = r.next();
            // Three columns per contact into slots starting at 1: "012034" sets slot 1 to 12 and
            // slot 2 to 34, and the default "000" sets slot 1 to 0.
            for (int i = 0; 3 * i < kontakte.size() && i < FahrstrasseKontaktSlots; ++i) {
                f.FahrstrasseKontakte[i + 1] = l.zahl(kontakte.mid(3 * i, 3), QStringLiteral("FahrstrasseKontakte "));
            }
            // Only files of version 24 and later carry the magnet line; version 27 and later add
            // the list of follow-on routes.
            if (v > 23) {
                f.FahrstrasseMagnetArtikel = r.next();
            }
            if (v > 26) {
                const int folgen = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("FahrstrassenFurAlleZuge "));
                for (int i = 0; i < folgen && r.ok(); ++i) {
                    f.FahrstrassenFurAlleZugeStringlist << r.next();
                }
            }
            // Driving data is created for each loaded train, and only for a route that is kept;
            // section 2 then fills these entries.
            if (h != nullptr) {
                for (const auto& zug : d.ZugListe) {
                    d.ZugDatenErstellen(f, *zug);
                }
            }
        }
    }

    // Section 2: the driving data of every train, after its marker line of asterisks.
    if (r.ok() && !r.next().startsWith(u'*')) {
        l.fehler(QStringLiteral("keine Zugdaten"));
    }
    const int stationen2 = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("Anz Haltestellen "));
    for (int s = 0; s < stationen2 && r.ok(); ++s) {
        THaltestelle* h = l.station(r.next(), v);
        const int routen = l.anzahl(Columns(r.next(), 1, 3), QStringLiteral("Anz Fahrstrassen "));
        for (int k = 0; k < routen && r.ok(); ++k) {
            const QString r1 = r.next();
            // A route that cannot be found gives null, and its blocks are read and dropped.
            TFahrstrasse* f = h == nullptr ? nullptr
                : v >= 35                  ? h->FahrstrasseVonId(ParseInt(Columns(r1, 1, 3)).value_or(-1))
                                           : h->FahrstrasseVonName(r1);
            const QString countLine = r.next();
            const auto bloecke = ParseInt(Columns(countLine, 1, 3));
            // This count is reported and ends the read at once, so notes collected before it are
            // not shown.
            if (!bloecke || *bloecke < 0) {
                dialogs_.information(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + kCR
                                     + QStringLiteral("*6* ZugDatenListeCount ") + countLine + kCR
                                     + QStringLiteral(" Fehler im Fahrstrasse.  "));
                d.Fahrstrasse_Err = true;
                return;
            }
            if (f != nullptr) {
                // Column 14 is the flag in "012 ZugDaten 1": three digits, a space, eight letters,
                // a space, then the flag.
                f->FahrstrasseAusblenden = Columns(countLine, 14, 14) == QStringLiteral("1");
            }
            // A block has the name line, 11 data lines, a function count, the functions and three
            // reserve lines.
            for (int b = 0; b < *bloecke && r.ok(); ++b) {
                const QString z1 = r.next();
                QStringList z;
                for (int i = 2; i <= 12; ++i) {
                    z << r.next();
                }
                const QString funcLine = r.next();
                const auto funcs = ParseInt(Columns(funcLine, 1, 3));
                if (!funcs || *funcs < 0) {
                    dialogs_.information(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + kCR
                                         + QStringLiteral("*12* AnzFunc ") + funcLine + kCR
                                         + QStringLiteral(" Fehler im Fahrstrasse.  "));
                    d.Fahrstrasse_Err = true;
                    return;
                }
                QStringList funktionen;
                for (int i = 0; i < *funcs; ++i) {
                    funktionen << r.next();
                }
                for (int i = 0; i < 3; ++i) {
                    r.next();
                }
                // A leading 'X' (active) or '0' (inactive) is removed before the lookup; a line
                // without either is looked up whole and keeps its flag.
                const bool markiert = z1.startsWith(u'X') || z1.startsWith(u'0');
                TZugDaten* zd = f ? f->ZugDatenVon(markiert ? z1.mid(1) : z1) : nullptr;
                // Once any fault is recorded, the remaining blocks are only consumed and not
                // applied.
                if (zd == nullptr || d.Fahrstrasse_Err) {
                    continue;
                }
                if (markiert) {
                    zd->ZugDatenAktiv = z1.startsWith(u'X');
                }
                // Maps block line numbers 2-12 to z, so n(6, ...) reads z[4].
                const auto n = [&](int zeile, int von, int bis, const QString& feld) {
                    return l.zahl(Columns(z[zeile - 2], von, bis), QStringLiteral("MyZugDaten.") + feld + u' ');
                };
                zd->ZugDatenStartkontakt = n(2, 1, 3, QStringLiteral("ZugDatenStartkontakt"));
                zd->ZugDatenStartdelay = n(2, 5, 9, QStringLiteral("ZugDatenStartdelay"));
                // The start tempo is capped at 127 whatever the file holds.
                zd->ZugDatenStarttempo = std::min(n(2, 11, 13, QStringLiteral("ZugDatenStarttempo")), 127);
                for (int i = 0; i < 3; ++i) {
                    const QString nr = QString::number(i + 1);
                    zd->ZugDatenBremskontakt[i] = n(3 + i, 1, 3, QStringLiteral("ZugDatenBremskontakt") + nr);
                    zd->ZugDatenBremstempo[i] = n(3 + i, 11, 13, QStringLiteral("ZugDatenBremstempo") + nr);
                }
                // Only the third brake line carries a delay; the writer puts 00000 in the first
                // two.
                zd->ZugDatenBremsdelay3 = n(5, 5, 9, QStringLiteral("ZugDatenBremsdelay3"));
                zd->ZugDatenZielkontakt = n(6, 1, 3, QStringLiteral("ZugDatenZielkontakt"));
                zd->ZugDatenZieldelay = n(6, 5, 9, QStringLiteral("ZugDatenZieldelay"));
                zd->ZugDatenFreigabeKontakt = n(6, 11, 13, QStringLiteral("ZugDatenFreigabeKontakt"));
                zd->ZugDatenFreigabeBesetzt = Columns(z[4], 15, 15) == QStringLiteral("1");
                zd->ZugDatenWendenBeiAnkunft = n(6, 17, 17, QStringLiteral("ZugDatenWendenBeiAnkunft"));
                zd->ZugDatenGebrauchen = Columns(z[4], 18, 18) == QStringLiteral("1");
                zd->NachsteFahrstrasse = Columns(z[4], 19, 19) == QStringLiteral("1");
                for (int i = 0; i < 5; ++i) {
                    const QString nr = QString::number(i + 1);
                    zd->ZugDatenFolgeKontakt[i] = n(7 + i, 1, 3, QStringLiteral("ZugDatenFolgeKontakt") + nr);
                    zd->ZugDatenFolgeMagnetArt[i] = n(7 + i, 5, 7, QStringLiteral("ZugDatenFolgeMagnetArt") + nr);
                    zd->ZugDatenFolgeschaltungBild[i] = n(7 + i, 9, 9, QStringLiteral("ZugDatenFolgeschaltungBild") + nr);
                }
                zd->ZugDatenSoundDelay = n(12, 1, 5, QStringLiteral("ZugDatenSoundDelay"));
                zd->ZugDatenSound = z[10].mid(6);
                zd->ZugDatenFunktionen = funktionen;
            }
        }
    }
    // Reader failure is reported before the notes, and only the first three notes are shown.
    if (!r.ok()) {
        routenFehler(r.errorText());
    } else if (!l.notizen.isEmpty()) {
        // Every fault is reported: the first ones name their lines.
        routenFehler(l.notizen.mid(0, 3).join(kCR));
    } else if (!r.onlyBlankLinesLeft(QStringLiteral("mehr Fahrstrassen als die Anzahlen angeben"))) {
        routenFehler(r.errorText());
    }
}

void HaltestellenDatei::routenFehler(const QString& text)
{
    dialogs_.information(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + kCR + text + kCR
                         + QStringLiteral(" Fehler im Fahrstrasse.  "));
    // The flag set here blocks SaveFahrstrassen.
    daten().Fahrstrasse_Err = true;
}

QStringList HaltestellenDatei::FahrstrassenLines() const
{
    const BetriebsDaten& d = daten();
    std::vector<const THaltestelle*> stations;
    // Deleted stations are left out of both sections, which are written in the same order.
    for (const auto& h : d.HaltestellenListe) {
        if (!h->HaltestelleGeloescht) {
            stations.push_back(h.get());
        }
    }
    const auto stationsZeile = [&d](int id) {
        const THaltestelle* h = d.HaltestelleVonId(id);
        // Id 0, an unknown id or a deleted station gives the kGeloescht line.
        return h && !h->HaltestelleGeloescht && id != 0 ? f3(id) + u' ' + h->HaltestelleName : kGeloescht;
    };
    // Eight f3 fields make the 24 columns that elementLesen splits.
    const auto elementZeilen = [](QStringList& out, const FahrstrasseElement& e) {
        out << e.ElementName
            << f3(e.Spalte) + f3(e.Zeile) + f3(e.Stellung) + f3(e.ElementTyp) + f3(e.ElementArt) + f3(e.GleisKontaktNr)
                   + f3(e.ElementModus) + f3(e.StellungSetzen);
    };
    QStringList out = {version() + kFahrstrassenKopf, f3(static_cast<qint64>(stations.size())) + QStringLiteral(" Haltestellen")};
    for (const THaltestelle* h : stations) {
        out << f3(h->HaltestelleID) + u' ' + h->HaltestelleName
            << f3(static_cast<qint64>(h->HaltestelleFahrstrassen.size())) + QStringLiteral(" Anz Fahrstrassen");
        for (const auto& f : h->HaltestelleFahrstrassen) {
            out << f3(f->FahrstrasseID) + u' ' + f->FahrstrasseName << f->FahrstrasseAnzeigeName
                << f3(static_cast<qint64>(f->FahrstrasseElemente.size()));
            for (const FahrstrasseElement& e : f->FahrstrasseElemente) {
                elementZeilen(out, e);
            }
            // Both station lines are always written; neither can be six digits, so the reader
            // always takes the target path.
            out << stationsZeile(f->StartHaltestelleID) << stationsZeile(f->ZielHaltestelleID)
                << f3(f->FahrstrasseRichtung) + f3(f->FahrstrasseRichtungZiel)
                << f3(static_cast<qint64>(f->FahrstrasseWeichenListe.size())) + QStringLiteral(" MyFahrstrasse.FahrstrasseWeichenListe.Count");
            for (const FahrstrasseElement& e : f->FahrstrasseWeichenListe) {
                elementZeilen(out, e);
            }
            QString kontakte;
            // Stops at the first empty slot, so contacts after a gap are not written; with no
            // contacts, "000" is written.
            for (int i = 1; i <= FahrstrasseKontaktSlots && f->FahrstrasseKontakte[i] != 0; ++i) {
                kontakte += f3(f->FahrstrasseKontakte[i]);
            }
            out << (kontakte.isEmpty() ? QStringLiteral("000") : kontakte) << f->FahrstrasseMagnetArtikel
                << f3(f->FahrstrassenFurAlleZugeStringlist.size()) + QStringLiteral(" FahrstrassenFurAlleZugeStringlist.count")
                << f->FahrstrassenFurAlleZugeStringlist;
        }
    }
    out << kZugdatenKopf << f3(static_cast<qint64>(stations.size())) + QStringLiteral(" Anz Haltestellen");
    for (const THaltestelle* h : stations) {
        out << f3(h->HaltestelleID) + u' ' + h->HaltestelleName
            << f3(static_cast<qint64>(h->HaltestelleFahrstrassen.size())) + QStringLiteral(" Anz Fahrstrassen");
        for (const auto& f : h->HaltestelleFahrstrassen) {
            out << f3(f->FahrstrasseID) + u' ' + f->FahrstrasseName
                << f3(static_cast<qint64>(f->ZugDatenListe.size())) + (f->FahrstrasseAusblenden ? QStringLiteral(" ZugDaten 1") : QStringLiteral(" ZugDaten 0"));
            for (const auto& z : f->ZugDatenListe) {
                out << (z->ZugDatenAktiv ? QStringLiteral("X") : QStringLiteral("0")) + z->Name
                    << f3(z->ZugDatenStartkontakt) + u'-' + f5(z->ZugDatenStartdelay) + u'-' + f3(z->ZugDatenStarttempo)
                    << f3(z->ZugDatenBremskontakt[0]) + QStringLiteral("-00000-") + f3(z->ZugDatenBremstempo[0])
                    << f3(z->ZugDatenBremskontakt[1]) + QStringLiteral("-00000-") + f3(z->ZugDatenBremstempo[1])
                    << f3(z->ZugDatenBremskontakt[2]) + u'-' + f5(z->ZugDatenBremsdelay3) + u'-' + f3(z->ZugDatenBremstempo[2])
                    << f3(z->ZugDatenZielkontakt) + u'-' + f5(z->ZugDatenZieldelay) + u'-' + f3(z->ZugDatenFreigabeKontakt)
                           + (z->ZugDatenFreigabeBesetzt ? QStringLiteral("-1") : QStringLiteral("-0")) + u'-'
                           + QString::number(std::clamp(z->ZugDatenWendenBeiAnkunft, 0, 2)) + bit(z->ZugDatenGebrauchen)
                           + bit(z->NachsteFahrstrasse);
                for (int i = 0; i < 5; ++i) {
                    out << f3(z->ZugDatenFolgeKontakt[i]) + u'-' + f3(z->ZugDatenFolgeMagnetArt[i]) + u'-'
                               + QString::number(std::clamp(z->ZugDatenFolgeschaltungBild[i], 0, 9));
                }
                // The sound line, the function count and the functions are followed by three
                // reserve lines, which readRoutes skips.
                out << f5(z->ZugDatenSoundDelay) + u'-' + z->ZugDatenSound
                    << f3(z->ZugDatenFunktionen.size()) + QStringLiteral(" Anzahl ZugDatenFunktionen") << z->ZugDatenFunktionen
                    << QStringLiteral("Reserve") << QStringLiteral("Reserve") << QStringLiteral("Reserve");
            }
        }
    }
    return out;
}

bool HaltestellenDatei::SaveFahrstrassen(const QString& path, QString* error)
{
    // Writing is refused for the same reason as for stations.
    if (!daten().FahrstrassenGelesen || daten().Fahrstrasse_Err) {
        if (error) {
            *error = QStringLiteral("Die Fahrstrassen wurden nicht fehlerfrei gelesen und werden nicht gespeichert.");
        }
        return false;
    }
    return SaveFileAtomically(path, LineWriter::JoinLines(FahrstrassenLines()), error);
}
