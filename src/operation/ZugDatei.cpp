/*
 * Reads and writes the train file as a fixed sequence of text lines: the trains' header, count and
 * per-train blocks, then the locomotive-bar section, then the station section. OpenZuge loads the
 * lines, writing an empty skeleton when the file is missing. read then walks one LineReader
 * through readTrains, readPanel and readStationTrains in that order; any failure sets ZugeFehler
 * and shows the reader's error text. ZugLines renders the same layout from the current data.
 * SaveZuge writes it only when this run read the file without error.
 */
#include "operation/ZugDatei.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "core/Dialogs.h"
#include "settings/ProjectSettings.h"
#include "core/TextFields.h"
#include "operation/BetriebsDaten.h"
#include "operation/LokLeiste.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kBtnPanel = QStringLiteral("***************** ZugBtnPanel *********************");
const QString kHaltestellen = QStringLiteral("***************** Haltestellen *********************");
const QString kCR = QStringLiteral("\r");
const QString kAnzahlZuge = QStringLiteral("Anzahl Zuge : ");
const QString kZugKopf = QStringLiteral("++++++++++++++ ");

// A three-column number field, used for the version, counts, ids and positions in the file.
QString f3(qint64 n)
{
    return FixedField(n, 3);
}
} // namespace

ZugDatei::ZugDatei(Dialogs& dialogs, const InstallationParameters& parameters, BetriebsDaten& daten, LokLeistenLage& lage)
    : dialogs_(dialogs),
      parameters_(parameters),
      daten_(daten),
      lage_(lage)
{
}

bool ZugDatei::OpenZuge(const QString& path)
{
    BetriebsDaten& d = daten_;
    // Both flags are reset first, so a failed second open blocks saving even after an earlier good
    // one.
    d.ZugeGelesen = false;
    d.ZugeFehler = false;
    // The header begins with the program version as a three-column field. An unparsable version
    // falls back to 41.
    const QString version = f3(ParseInt(parameters_.ProgramVersion).value_or(41));
    // The skeleton for a missing file: the version header, zero trains, the bar section with fixed
    // position lines and shown, and zero stations.
    const QStringList leer = {version + QStringLiteral("****************** Zugdaten  ********************"),
                              kAnzahlZuge + QStringLiteral("000"), kBtnPanel, QStringLiteral("ZugBtnPanel Left : 008"),
                              QStringLiteral("ZugBtnPanel Top  : 880"), QStringLiteral("LokLeisteSichtbar"), kHaltestellen,
                              QStringLiteral("000 Haltestellen")};
    QString error;
    const auto lines = LineReader::ReadLinesCreating(FindPathNoCase(path), leer, &error);
    if (!lines) {
        dialogs_.information(error);
        d.ZugeFehler = true;
        return false;
    }
    read(*lines);
    // The file counts as read only when read reported no error. SaveZuge refuses to write without
    // this flag.
    d.ZugeGelesen = !d.ZugeFehler;
    return !d.ZugeFehler;
}

// The trains: the file's header, the count and one block per train. A train that is no longer
// in the database is dropped.
void ZugDatei::readTrains(LineReader& r)
{
    BetriebsDaten& d = daten_;
    const QString kopf = r.next();
    // A header beginning with "***" is the version-less form and gets version 0. Otherwise columns
    // 1..3 hold the version, so "041****" gives 41. The version later decides how station lines
    // are parsed.
    ZugVersion = kopf.startsWith(QStringLiteral("***")) ? 0 : ParseInt(Columns(kopf, 1, 3)).value_or(0);
    // The header must contain "Zugdaten" and either carry a positive version or be the "***" form.
    // Otherwise readTrains stops here, and the later sections return at once because they check
    // r.ok().
    if (!r.expect(kopf.contains(QStringLiteral("Zugdaten")) && (ZugVersion > 0 || kopf.startsWith(QStringLiteral("***"))),
                  QStringLiteral("Zugdaten"), kopf)) {
        return;
    }
    const QString countLine = r.next();
    r.expect(countLine.startsWith(kAnzahlZuge), kAnzahlZuge, countLine);
    // The train count follows the "Anzahl Zuge : " prefix.
    const int count = r.count(ColumnsFrom(countLine, kAnzahlZuge.size() + 1), QStringLiteral("Anzahl Zuge"));
    for (int i = 0; i < count && r.ok(); ++i) {
        const QString name = r.next();
        r.expect(name.startsWith(kZugKopf), QStringLiteral("Zug"), name);
        const int nr = r.number(r.next(), QStringLiteral("ZugDatanbankNr"));
        const int left = r.number(r.next(), QStringLiteral("Left"));
        const int top = r.number(r.next(), QStringLiteral("Top"));
        const QString t5 = r.next();
        // The fifth line is a direction digit followed by a visibility word. "1Nicht Sichtbar"
        // gives direction 1, hidden.
        const bool sichtbar = t5.mid(1) == QStringLiteral("Sichtbar");
        r.expect((t5.startsWith(u'0') || t5.startsWith(u'1')) && (sichtbar || t5.mid(1) == QStringLiteral("Nicht Sichtbar")),
                 QStringLiteral("Richtung und Sichtbar"), t5);
        const int start = r.number(Columns(r.next(), 1, 3), QStringLiteral("ZugAbfahrtDatenstart"));
        // Two lists are read in file order, departure commands and then arrival commands. Each is
        // preceded by its count in columns 1..3, and an unreadable command line fails the read.
        std::vector<TFahrstrassenBefehl> listen[2];
        for (auto& liste : listen) {
            const int n = r.count(Columns(r.next(), 1, 3), QStringLiteral("Befehle"));
            for (int k = 0; k < n && r.ok(); ++k) {
                const QString zeile = r.next();
                if (const auto befehl = BefehlAusZeile(zeile)) {
                    liste.push_back(*befehl);
                } else {
                    r.fail(QStringLiteral("Befehl ist nicht lesbar: »%1«").arg(zeile));
                }
            }
        }
        // The whole block is consumed before the lookup. A train missing from the database is
        // therefore skipped without losing the reader's place, and nothing is applied once the
        // reader has failed.
        TZug* zug = d.ZugVonDatenbankNr(nr);
        if (zug == nullptr || !r.ok()) {
            continue;
        }
        zug->PanelLeft = left;
        zug->PanelTop = top;
        zug->ZugSichtbar = sichtbar;
        // Set_Richtung also requests speed 0 and redraws. It sends to the command station only
        // when the train has a bus.
        zug->Set_Richtung(t5.startsWith(u'1') ? 1 : 0);
        zug->ZugAbfahrtDatenstart = start;
        zug->ZugAbfahrtDatenBefehlListe = listen[0];
        // Departure commands replace the train's list, but arrival commands are appended to what
        // the train already holds.
        zug->ZugAnkunftDatenBefehlListe.insert(zug->ZugAnkunftDatenBefehlListe.end(), listen[1].begin(), listen[1].end());
    }
}

// The locomotive bar: its section title, position lines and whether it is shown.
void ZugDatei::readPanel(LineReader& r)
{
    if (!r.ok()) {
        return;
    }
    const QString titel = r.next();
    r.expect(titel == kBtnPanel, QStringLiteral("ZugBtnPanel"), titel);
    // The two position lines are consumed without being read.
    r.next();
    r.next();
    const QString sichtbar = r.next();
    const bool gezeigt = sichtbar == QStringLiteral("LokLeisteSichtbar");
    r.expect(gezeigt || sichtbar == QStringLiteral("LokLeisteNichtSichtbar"), QStringLiteral("LokLeisteSichtbar"), sichtbar);
    // The bar's visibility changes only when the section parsed cleanly.
    if (r.ok()) {
        lage_.sichtbar = gezeigt;
    }
}

// The trains each station accepts.
void ZugDatei::readStationTrains(LineReader& r)
{
    BetriebsDaten& d = daten_;
    if (!r.ok()) {
        return;
    }
    const QString titel = r.next();
    r.expect(titel == kHaltestellen, QStringLiteral("Haltestellen"), titel);
    const int stationen = r.count(Columns(r.next(), 1, 3), QStringLiteral("Anzahl Haltestellen"));
    for (int s = 0; s < stationen && r.ok(); ++s) {
        const QString zeile = r.next();
        // From version 35 a station line starts with its three-column id. Older files name the
        // station by the whole line.
        THaltestelle* h = ZugVersion >= 35 ? d.HaltestelleVonId(ParseInt(Columns(zeile, 1, 3)).value_or(-1))
                                           : d.HaltestelleVonName(zeile);
        const int n = r.count(Columns(r.next(), 1, 3), QStringLiteral("Anzahl Zuge"));
        // An unknown station fails the read only when HaltestellenFehler is set. Otherwise its
        // train lines are still consumed and dropped.
        if (h == nullptr && d.HaltestellenFehler) {
            r.fail(QStringLiteral("Haltestelle nicht gefunden: »%1«").arg(zeile));
        }
        for (int k = 0; k < n && r.ok(); ++k) {
            const QString t = r.next();
            // From version 34 a train line's database number takes five columns, before that
            // three. An unparsable number or an unknown train is skipped.
            const auto nr = ParseInt(ZugVersion >= 34 ? Columns(t, 1, 5) : Columns(t, 1, 3));
            TZug* zug = nr ? d.ZugVonDatenbankNr(*nr) : nullptr;
            // A train already listed is not added again, so each train appears at most once per
            // station.
            if (h != nullptr && zug != nullptr
                && std::find(h->HaltestelleZuge.begin(), h->HaltestelleZuge.end(), zug) == h->HaltestelleZuge.end()) {
                h->HaltestelleZuge.push_back(zug);
            }
        }
    }
}

void ZugDatei::read(const QStringList& lines)
{
    BetriebsDaten& d = daten_;
    LineReader r(lines);
    if (r.textOnly()) {
        readTrains(r);
        readPanel(r);
        readStationTrains(r);
        // After the three sections only blank lines may remain. Further lines mean a count in the
        // file is smaller than its block.
        r.onlyBlankLinesLeft(QStringLiteral("mehr Zuge oder Haltestellen als die Anzahlen angeben"));
    }
    if (!r.ok()) {
        dialogs_.information(QStringLiteral("Zuge können nicht geladen werden. ! ") + kCR + r.errorText() + kCR
                             + QStringLiteral(" Fehler im Zug Datei.  "));
        d.ZugeFehler = true;
    }
}

QStringList ZugDatei::ZugLines() const
{
    const BetriebsDaten& d = daten_;
    QStringList out = {f3(ParseInt(parameters_.ProgramVersion).value_or(41))
                           + QStringLiteral("****************** Zugdaten  ********************"),
                       QStringLiteral("Anzahl Zuge : ") + f3(static_cast<qint64>(d.ZugListe.size()))};
    for (const auto& z : d.ZugListe) {
        // Each train block follows the order readTrains expects: name line, database number, left,
        // top, direction digit plus visibility, start speed. A negative top is written as 100.
        out << QStringLiteral("++++++++++++++ ") + z->ZugName + QStringLiteral("++++++++++++++ ") << f3(z->ZugDatanbankNr)
            << f3(z->PanelLeft) << (z->PanelTop < 0 ? QStringLiteral("100") : f3(z->PanelTop))
            << QString::number(z->ZugRichtung) + (z->ZugSichtbar ? QStringLiteral("Sichtbar") : QStringLiteral("Nicht Sichtbar"))
            << f3(z->ZugAbfahrtDatenstart) + QStringLiteral(" ZugAbfahrtDatenstart");
        out << f3(static_cast<qint64>(z->ZugAbfahrtDatenBefehlListe.size())) + QStringLiteral(" ZugAbfahrtDatenBefehlListe.Count");
        for (const TFahrstrassenBefehl& b : z->ZugAbfahrtDatenBefehlListe) {
            out << BefehlZeile(b);
        }
        out << f3(static_cast<qint64>(z->ZugAnkunftDatenBefehlListe.size())) + QStringLiteral(" ZugAnkunftDatenBefehlListe.Count");
        for (const TFahrstrassenBefehl& b : z->ZugAnkunftDatenBefehlListe) {
            out << BefehlZeile(b);
        }
    }
    // The position lines are written here, while readPanel consumes them unread.
    out << kBtnPanel << QStringLiteral("LokBtnPanel Left : ") + f3(lage_.left)
        << QStringLiteral("LokBtnPanel Top  : ") + f3(lage_.top)
        << (lage_.sichtbar ? QStringLiteral("LokLeisteSichtbar") : QStringLiteral("LokLeisteNichtSichtbar"));
    out << kHaltestellen << f3(static_cast<qint64>(d.HaltestellenListe.size())) + QStringLiteral(" Haltestellen");
    for (const auto& h : d.HaltestellenListe) {
        // A station line begins with its id and a train line with a five-column database number.
        // These are the forms readStationTrains expects from versions 35 and 34 on.
        out << f3(h->HaltestelleID) + u' ' + h->HaltestelleName
            << f3(static_cast<qint64>(h->HaltestelleZuge.size())) + QStringLiteral(" Zuge");
        for (const TZug* z : h->HaltestelleZuge) {
            out << FixedField(z->ZugDatanbankNr, 5) + u' ' + z->ZugName;
        }
    }
    return out;
}

bool ZugDatei::SaveZuge(const QString& path, QString* error)
{
    const BetriebsDaten& d = daten_;
    if (!d.ZugeGelesen || d.ZugeFehler) {
        // `error` may be null; the message is then dropped.
        if (error) {
            *error = QStringLiteral("Die Zuge wurden nicht fehlerfrei gelesen und werden nicht gespeichert.");
        }
        return false;
    }
    return SaveFileAtomically(path, LineWriter::JoinLines(ZugLines()), error);
}
