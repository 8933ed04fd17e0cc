/*
 * Loads, edits, saves and exports the vehicle database held in `db_`, and builds articles from
 * command-station locomotives. Loading picks the alternative database or the project's file, falls
 * back to the default one, then rebuilds the picture lists and writes the result back. Every edit
 * checks its input, asks the user through `dialogs_`, changes `db_`, rebuilds the pictures when
 * the tree or a picture changed, and calls markiereGeaendert. Locomotive edits also emit
 * lokErstellt, lokGeaendert or lokGeloescht with the article's `VehicleId`. The pointers
 * `auswahl_` and `neuerArtikel_` point into `db_` and are cleared whenever their nodes are removed
 * or the database is emptied.
 */
#include "vehicles/TFahrzeug.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "settings/Programm.h"
#include "core/TextFields.h"
#include "vehicles/LogBuchSchreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// True when `wurzel` is `knoten` itself or one of its ancestors, found by walking the parent chain
// upward; a null `knoten` gives false.
bool imTeilbaum(const FahrzeugKnoten* knoten, const FahrzeugKnoten* wurzel)
{
    for (const FahrzeugKnoten* p = knoten; p; p = p->parent) {
        if (p == wurzel) {
            return true;
        }
    }
    return false;
}

// What a train takes over from its locomotive: a change here needs a restart.
bool relevant(const FahrzeugDaten& a, const FahrzeugDaten& b)
{
    // These are the fields compared for a change that needs a restart. Any other field, such as
    // price or picture, can change without one.
    return a.Address != b.Address || a.Name != b.Name || a.ArticleType != b.ArticleType || a.DataFormat != b.DataFormat
        || a.Sold != b.Sold;
}
} // namespace

TFahrzeug::TFahrzeug(MessageBus& bus, const Clock& clock, Dialogs& dialogs, OffenesProjekt& projekt,
                     const ProjectSettings& settings, const InstallationParameters& parameters, LogBuchSchreiber& logBuch)
    : bus_(bus),
      clock_(clock),
      dialogs_(dialogs),
      projekt_(projekt),
      settings_(settings),
      parameters_(parameters),
      logBuch_(logBuch)
{
}

void TFahrzeug::receive(const CoreMessage& message)
{
    // Every other message is ignored.
    if (message.id == Msg::WM_LADE_LOKDATENBANK) {
        LoadVehicleDatabase();
    }
}

// ---- file -----------------------------------------------------------------------------------

QString TFahrzeug::ProjektDatenbankPfad() const
{
    // The project's own database file, looked up by name without regard to case inside the project
    // folder.
    return FindFileNoCase(QDir(projekt_.projectFolder()).absolutePath(), QStringLiteral("Fahrzeuge20.lda"));
}

QString TFahrzeug::DatenbankPfad() const
{
    return pfad_;
}

FahrzeugBilder::Ordner TFahrzeug::BildOrdner() const
{
    const ProjectSettings& s = settings_;
    // An empty picture-folder setting falls back to the program folder's "Loks" or "Wagen". The
    // third folder is always the program's "data/".
    return {s.LocoPictureFolder.isEmpty() ? projekt_.programFolder + QStringLiteral("Loks") : s.LocoPictureFolder,
            s.WagonPictureFolder.isEmpty() ? projekt_.programFolder + QStringLiteral("Wagen") : s.WagonPictureFolder,
            projekt_.programFolder + QStringLiteral("data/")};
}

void TFahrzeug::LoadVehicleDatabase()
{
    // Everything from the previous database is reset first, so a failed load never leaves old
    // nodes or stale pointers behind.
    db_.leeren();
    neuerArtikel_ = nullptr;
    auswahl_ = nullptr;
    Geladen = false;
    LadeFehler = false;
    Geaendert = false;
    RelevantGeaendert = false;
    const QString alternativ = settings_.AlternativeVehicleDatabase;
    // A set alternative database wins over the project's file. Saving still writes both of them.
    pfad_ = alternativ.isEmpty() ? ProjektDatenbankPfad() : alternativ;
    caption = QStringLiteral("Fahrzeugdatenbank ") + pfad_;
    bool speichern = true;
    // There are three cases: the file exists and is read, the default database is read in its
    // place, or neither exists.
    if (QFileInfo(pfad_).isFile()) {
        const FahrzeugDatenbank::Gelesen gelesen = db_.lesenDatei(pfad_);
        if (!gelesen.ok()) {
            LadeFehler = true;
            dialogs_.information(QStringLiteral("Fahrzeugdatenbank ") + pfad_ + QStringLiteral(" !!\r") + gelesen.error);
        }
    } else {
        const QString vorlage =
            FindFileNoCase(projekt_.programFolder + QStringLiteral("data"), QStringLiteral("Default.lda"));
        if (QFileInfo(vorlage).isFile()) {
            const FahrzeugDatenbank::Gelesen gelesen = db_.lesenDatei(vorlage);
            if (!gelesen.ok()) {
                LadeFehler = true;
                dialogs_.information(QStringLiteral("Fahrzeugdatenbank ") + vorlage + QStringLiteral(" !!\r")
                                     + gelesen.error);
            } else {
                // The default database was read because the project's own file is missing, so the
                // project is told not to load its routes.
                dialogs_.information(QStringLiteral("Fahrzeugdatenbank ") + pfad_
                                     + QStringLiteral(" !!\rnicht gefunden\res werden keine Fahrstrassen geladen"));
                projekt_.FahrstrassenNichtLaden = true;
            }
        } else {
            // Neither the database nor the default one: an empty database, written on the
            // first save the user asks for.
            speichern = false;
        }
    }
    bilderAufbauen();
    // A successful load is written straight back, so a database taken from the default one becomes
    // the project's file. Nothing is written after a read error or for the empty database.
    if (!LadeFehler && speichern) {
        SaveVehicleDatabase();
    }
    Geladen = !LadeFehler;
    Q_EMIT changed();
    // Listeners are told about the new database even after a failed load. The message carries the
    // command-station type.
    bus_.broadcast(Msg::WM_LOKDATENBANK_OK, 0, settings_.ZentraleTyp);
}

bool TFahrzeug::speichernNach(const QString& path)
{
    // The target folder is made first, because the file's folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString error = db_.schreibenDatei(path);
    if (!error.isEmpty()) {
        dialogs_.information(QStringLiteral("Fahrzeugdatenbank ") + path
                             + QStringLiteral(" konnte nicht gespeichert werden\r") + error);
        return false;
    }
    return true;
}

bool TFahrzeug::SaveVehicleDatabase()
{
    // Saving after a failed read is refused, so a database that was only partly read never
    // overwrites the file.
    if (LadeFehler) {
        dialogs_.information(QStringLiteral("Fahrzeugdatenbank ") + pfad_
                             + QStringLiteral(" wurde nicht fehlerfrei gelesen\rund wird nicht gespeichert"));
        return false;
    }
    bool ok = speichernNach(ProjektDatenbankPfad());
    const QString alternativ = settings_.AlternativeVehicleDatabase;
    if (!alternativ.isEmpty()) {
        // The alternative is written even when the project's file failed, because `speichernNach`
        // is called before `&& ok`. The result stays false if either write failed.
        ok = speichernNach(alternativ) && ok;
    }
    if (ok) {
        // `Geaendert` is cleared only when both files were written. `RelevantGeaendert` stays set
        // until Schliessen.
        Geaendert = false;
        Q_EMIT changed();
    }
    return ok;
}

void TFahrzeug::bilderAufbauen()
{
    // Pictures that cannot be read are sent to the log book with level 0.
    bilder.aufbauen(db_, BildOrdner(), [this](const QString& text) { logBuch_.LogBuchAdd(text, 0); });
    Q_EMIT bilderNeu();
}

void TFahrzeug::markiereGeaendert(bool relevantGeaendert)
{
    Geaendert = true;
    // The restart flag is sticky. Once set, a later change that is not relevant does not clear it.
    RelevantGeaendert = RelevantGeaendert || relevantGeaendert;
    Q_EMIT changed();
}

QString TFahrzeug::OrdnerBildPfad(const FahrzeugKnoten& ordner) const
{
    return FindFileNoCase(projekt_.programFolder + QStringLiteral("data"), ordner.daten.Name + QStringLiteral(".jpg"));
}

QString TFahrzeug::OrdnerAnzahlText(const FahrzeugKnoten& ordner)
{
    return QStringLiteral("Anzahl ") + ordner.daten.Name + QStringLiteral(" : ") + QString::number(ordner.kinder.size());
}

QString TFahrzeug::BildHinweis(const FahrzeugKnoten& artikel) const
{
    const int i = artikel.bildIndex;
    // A negative or too large picture index gives an empty hint rather than reading out of range.
    return i >= 0 && i < static_cast<int>(bilder.hinweis.size()) ? bilder.hinweis[i] : QString();
}

// ---- filters --------------------------------------------------------------------------------

void TFahrzeug::setVerkaufteNichtAnzeigen(bool on)
{
    VerkaufteNichtAnzeigen = on;
    Q_EMIT changed();
}

void TFahrzeug::setNurZuVerkaufen(bool on)
{
    NurZuVerkaufen = on;
    Q_EMIT changed();
}

bool TFahrzeug::Sichtbar(const FahrzeugKnoten& knoten) const
{
    // Folders and top nodes are always shown. Only articles are filtered.
    if (!knoten.istArtikel()) {
        return true;
    }
    const FahrzeugDaten& d = knoten.daten;
    if (VerkaufteNichtAnzeigen && d.Sold) {
        return false;
    }
    // With "Zu Verkaufen" on, an article is shown only when it is for sale and not yet sold, so a
    // sold article is hidden even with ForSale set.
    if (NurZuVerkaufen && !(d.ForSale && !d.Sold)) {
        return false;
    }
    return true;
}

TFahrzeug::Summen TFahrzeug::PreisSummen() const
{
    Summen s;
    // Only articles that pass the current filters are summed. Each locomotive adds to `loks`, and
    // every other type adds to `wagen`.
    for (const FahrzeugKnoten* k : db_.artikel()) {
        if (Sichtbar(*k)) {
            (k->daten.istLok() ? s.loks : s.wagen) += k->daten.Price;
        }
    }
    return s;
}

QString TFahrzeug::PreisText() const
{
    const Summen s = PreisSummen();
    return QStringLiteral("Loks  : ") + QString::number(s.loks) + QStringLiteral("\nWagen : ") + QString::number(s.wagen);
}

// ---- editing --------------------------------------------------------------------------------

FahrzeugKnoten* TFahrzeug::NeuerArtikel(FahrzeugKnoten* ordner, const QString& typ)
{
    // New articles go only into a folder of level 1, directly below a top node.
    if (!ordner || ordner->ebene() != 1) {
        dialogs_.information(QStringLiteral("Bitte ein Verzeichnis auswählen. zb. Dampflok, Diesellok,... "));
        return nullptr;
    }
    if (!FahrzeugListen::ArtikelTypen().contains(typ)) {
        dialogs_.information(QStringLiteral("Bitte Lok oder Wagen auswählen !!!"));
        return nullptr;
    }
    FahrzeugDaten d;
    d.ArticleType = typ;
    d.Name = QStringLiteral("Neu") + typ;
    d.DisplayName = d.Name;
    d.TrainSort = QStringLiteral("Dampflok");
    d.VehicleId = db_.naechsteId();
    d.SequenceNumber = db_.naechsteLaufnummer();
    // The info text numbers the article by the folder's child count before the insert: a folder
    // with 3 children gives "Text3".
    d.Info = QStringLiteral("Text") + QString::number(ordner->kinder.size());
    FahrzeugKnoten* knoten = db_.einfuegen(ordner, std::move(d));
    // Remembered so that ArtikelVerlassen can ask with the new-locomotive wording when this
    // article is left.
    neuerArtikel_ = knoten;
    bilderAufbauen();
    // A new locomotive counts as a relevant change, and a new wagon does not.
    markiereGeaendert(knoten->daten.istLok());
    if (knoten->daten.istLok()) {
        Q_EMIT lokErstellt(knoten->daten.VehicleId);
    }
    return knoten;
}

FahrzeugKnoten* TFahrzeug::NeuesVerzeichnis(FahrzeugKnoten* oben, const QString& name)
{
    if (name.trimmed().isEmpty()) {
        dialogs_.information(QStringLiteral("Bitte einen Namen für das Neue Verzeichnis angeben !!!"));
        return nullptr;
    }
    // Whatever node was given, the walk climbs to its top node (level 0), so a new folder always
    // lands on level 1.
    while (oben && oben->ebene() > 0) {
        oben = oben->parent;
    }
    if (!oben) {
        // With no top node at all, a "Fahrzeuge" top node is made first. Otherwise the first
        // existing top node is used.
        if (db_.wurzeln().empty()) {
            FahrzeugDaten wurzel;
            wurzel.Name = QStringLiteral("Fahrzeuge");
            wurzel.DisplayName = wurzel.Name;
            wurzel.SequenceNumber = -1;
            db_.einfuegen(nullptr, std::move(wurzel));
        }
        oben = db_.wurzeln().front().get();
    }
    FahrzeugDaten d;
    d.Name = name.trimmed();
    d.DisplayName = d.Name;
    // Folders carry sequence number -1, like the top node made above.
    d.SequenceNumber = -1;
    FahrzeugKnoten* knoten = db_.einfuegen(oben, std::move(d));
    markiereGeaendert(false);
    return knoten;
}

bool TFahrzeug::Loeschen(FahrzeugKnoten* knoten)
{
    if (!knoten) {
        return false;
    }
    const QString name = knoten->daten.Name;
    // Only empty nodes are deleted. The message depends on whether the node is a folder (level 1)
    // or another node.
    if (!knoten->kinder.empty()) {
        dialogs_.information(
            knoten->ebene() == 1
                ? QStringLiteral("Verzeichnis nicht leer !!!")
                : QStringLiteral("Dieser Eintrag kann nicht gelösscht werden. ! \r es sind noch Untereinträge da.  "));
        return false;
    }
    const bool artikel = knoten->istArtikel();
    if (!dialogs_.yesNo(artikel ? QStringLiteral("Lok : ") + name + QStringLiteral(" loesschen ? ")
                                : QStringLiteral("Verzeichnis ") + name + QStringLiteral(" lösschen ?"))) {
        return false;
    }
    // The name, type and id are taken before `entfernen`, because the node no longer exists
    // afterwards.
    const bool lok = artikel && knoten->daten.istLok();
    const int id = knoten->daten.VehicleId;
    // Both pointers are cleared before the removal, so neither is left pointing at a deleted node.
    if (imTeilbaum(auswahl_, knoten)) {
        auswahl_ = nullptr;
    }
    if (knoten == neuerArtikel_) {
        neuerArtikel_ = nullptr;
    }
    db_.entfernen(knoten);
    bilderAufbauen();
    markiereGeaendert(lok);
    if (lok) {
        Q_EMIT lokGeloescht(id);
    }
    return true;
}

bool TFahrzeug::AlleLoeschen()
{
    if (!dialogs_.yesNo(QStringLiteral("Alle Fahrzeuge lösschen\rDies kann nich rückgängich gemacht werden !!!"))) {
        return false;
    }
    std::vector<int> loks;
    // The locomotive ids are gathered before the database is emptied, so a lokGeloescht can be
    // sent for each afterwards.
    for (const FahrzeugKnoten* k : db_.artikel()) {
        if (k->daten.istLok()) {
            loks.push_back(k->daten.VehicleId);
        }
    }
    auswahl_ = nullptr;
    db_.leeren();
    neuerArtikel_ = nullptr;
    bilderAufbauen();
    // Only deleting at least one locomotive marks the change as relevant.
    markiereGeaendert(!loks.empty());
    for (const int id : loks) {
        Q_EMIT lokGeloescht(id);
    }
    return true;
}

bool TFahrzeug::ArtikelSpeichern(FahrzeugKnoten* artikel, const FahrzeugDaten& neu)
{
    if (!artikel) {
        return false;
    }
    FahrzeugDaten& alt = artikel->daten;
    // Changing the article type needs a restart, so it is stored only after the user agrees.
    if (neu.ArticleType != alt.ArticleType
        && !dialogs_.yesNo(QStringLiteral("Bei Aenderung muss Trassolin neu gestartet werden !!\rAendern ?"))) {
        return false;
    }
    // Address 0 skips the check, so any number of articles may have no address. A non-zero
    // locomotive address must lie in 1..MaxAdresse and must not be in the set of used addresses
    // given for this article.
    if (neu.istLok() && neu.Address != 0) {
        const std::set<int> belegt = db_.belegteAdressen(artikel);
        if (neu.Address < 0 || neu.Address > FahrzeugDatenbank::MaxAdresse || belegt.contains(neu.Address)) {
            dialogs_.information(QStringLiteral("Adresse ") + QString::number(neu.Address)
                                 + QStringLiteral(" ist schon vergeben !!"));
            return false;
        }
    }
    const bool warLok = alt.istLok();
    // The picture lists depend on the picture file and the type, so only a change of either
    // rebuilds them.
    const bool bildNeu = neu.PictureFile != alt.PictureFile || neu.ArticleType != alt.ArticleType;
    const bool rel = relevant(alt, neu);
    FahrzeugDaten daten = neu;
    // The stored record keeps its own `VehicleId` whatever the edited record holds, because trains
    // refer to the article by this id.
    daten.VehicleId = alt.VehicleId;
    // The link flag is always derived from the station id: an empty id or "0000" means not linked.
    daten.LinkedToCommandStation = daten.CommandStationId != QLatin1String("0000") && !daten.CommandStationId.isEmpty();
    alt = std::move(daten);
    if (bildNeu) {
        bilderAufbauen();
    }
    markiereGeaendert(rel);
    const int id = alt.VehicleId;
    // Trains follow the type change. A locomotive turned wagon is deleted, a wagon turned
    // locomotive is created, and a locomotive that stays one is changed. Wagons send nothing.
    if (warLok && !alt.istLok()) {
        Q_EMIT lokGeloescht(id);
    } else if (!warLok && alt.istLok()) {
        Q_EMIT lokErstellt(id);
    } else if (alt.istLok()) {
        Q_EMIT lokGeaendert(id);
    }
    return true;
}

bool TFahrzeug::ArtikelVerlassen(FahrzeugKnoten* artikel, const FahrzeugDaten& bearbeitet)
{
    // Leaving the newest article ends its "new" state even when nothing was edited, so the
    // new-locomotive wording is used only once.
    const bool neu = artikel != nullptr && artikel == neuerArtikel_;
    if (neu) {
        neuerArtikel_ = nullptr;
    }
    if (!artikel || artikel->daten == bearbeitet) {
        return true;
    }
    if (!dialogs_.yesNo(neu ? QStringLiteral("LokDaten wurden geaenderet. Speichern ?")
                            : QStringLiteral("Daten wurden geändert. Speichern ?"))) {
        // Declining to save is not a failure. The edits are dropped and true is returned.
        return true;
    }
    return ArtikelSpeichern(artikel, bearbeitet);
}

bool TFahrzeug::Verschieben(FahrzeugKnoten* knoten, FahrzeugKnoten* neuerParent, int position)
{
    // The database decides whether the move is allowed. A refused move changes nothing and sends
    // no signal.
    if (!knoten || !db_.verschieben(knoten, neuerParent, position)) {
        return false;
    }
    bilderAufbauen();
    markiereGeaendert(false);
    return true;
}

void TFahrzeug::setChecked(FahrzeugKnoten* knoten, bool on)
{
    // Nothing is marked as changed when the check state stays the same.
    if (knoten && knoten->checked() != on) {
        knoten->ansicht.setChecked(on);
        markiereGeaendert(false);
    }
}

QList<int> TFahrzeug::AdressListe(const FahrzeugKnoten* artikel, const QString& typ) const
{
    // The setting is clamped to 0..MaxAdresse. For example, a setting of 5 with address 2 used by
    // another locomotive gives 0, 1, 3, 4, 5.
    const int anzahl = std::clamp(settings_.LocoAddressCount, 0, FahrzeugDatenbank::MaxAdresse);
    // Wagons may share addresses, so only a "Lok" has used addresses removed.
    const std::set<int> belegt = typ == QLatin1String("Lok") ? db_.belegteAdressen(artikel) : std::set<int>{};
    QList<int> list{0};
    for (int a = 1; a <= anzahl; ++a) {
        if (!belegt.contains(a)) {
            list << a;
        }
    }
    return list;
}

bool TFahrzeug::DatenFormatGewaehlt(int format)
{
    // Format 2 is MFX, as in protokollNummer's list.
    if (format == 2) {
        dialogs_.information(QStringLiteral("Wenn MFX gewählt als Protokol,\rmuss die Lok mit der CS2 verbunden werden"));
    }
    return FolgeadressenSichtbar(format);
}

QString TFahrzeug::AdressenText(const QString& typ)
{
    return typ == QLatin1String("Lok") || typ.isEmpty() ? QStringLiteral("Adresse") : QStringLiteral("WagenAdresse");
}

QString TFahrzeug::SchrankText(const QString& typ)
{
    return typ == QLatin1String("Lok") || typ.isEmpty() ? QStringLiteral("Lok ist im Schrank") : QStringLiteral("Wagen ist im Schrank");
}

TFahrzeug::FunktionsListe TFahrzeug::Funktionen(const FahrzeugDaten& d)
{
    FunktionsListe liste;
    // Each group covers 8 functions. Flags are one character each, names are split at "/", and
    // icons take three digits per function.
    const auto lesen = [&liste](int first, const QString& flags, const QString& names, const QString& icons) {
        const QStringList namen = names.split(u'/');
        for (int i = 0; i < 8; ++i) {
            Funktion& f = liste[first + i];
            f.aktiv = i < flags.size() && flags[i] == u'1';
            // A missing or empty name becomes "Func<n>", numbered from 1: the first group gives
            // Func1..Func8 and the second Func9..Func16.
            f.name = i < namen.size() && !namen[i].isEmpty() ? namen[i] : QStringLiteral("Func") + QString::number(first + i + 1);
            bool ok = false;
            const int symbol = icons.mid(3 * i, 3).toInt(&ok);
            // An icon slice must have three characters and parse as a number. For example, icons
            // "005012" give symbols 5 and 12, and the six remaining slices are empty and give 0.
            f.symbol = ok && icons.mid(3 * i, 3).size() == 3 ? std::clamp(symbol, 0, 999) : 0;
        }
    };
    lesen(0, d.FunctionFlags1to8, d.FunctionNames1to8, d.FunctionIcons1to8);
    lesen(8, d.FunctionFlags9to16, d.FunctionNames9to16, d.FunctionIcons9to16);
    return liste;
}

void TFahrzeug::setFunktionen(FahrzeugDaten& d, const FunktionsListe& liste)
{
    const auto schreiben = [&liste](int first, QString& flags, QString& names, QString& icons) {
        flags.clear();
        icons.clear();
        QStringList namen;
        for (int i = first; i < first + 8; ++i) {
            const Funktion& f = liste[i];
            flags += f.aktiv ? u'1' : u'0';
            // "/" separates the names in the record, so it is removed from each name to keep the
            // names in their places when read back.
            QString name = QString(f.name).remove(u'/').trimmed();
            namen << (name.isEmpty() ? QStringLiteral("Func") + QString::number(i + 1) : name);
            // Each symbol is clamped to 0..999 and padded into the slices of three that Funktionen
            // reads.
            icons += ZeroPad3(std::clamp(f.symbol, 0, 999));
        }
        names = namen.join(u'/');
    };
    schreiben(0, d.FunctionFlags1to8, d.FunctionNames1to8, d.FunctionIcons1to8);
    schreiben(8, d.FunctionFlags9to16, d.FunctionNames9to16, d.FunctionIcons9to16);
}

QString TFahrzeug::SymbolText(int symbol)
{
    const QStringList& namen = FahrzeugListen::FunktionsNamen();
    // Symbols 1 to the count of known function names get their name. 0 gives "0 -", and any other
    // number stands alone.
    if (symbol >= 1 && symbol <= namen.size()) {
        return QString::number(symbol) + u' ' + namen[symbol - 1];
    }
    return symbol == 0 ? QStringLiteral("0 -") : QString::number(symbol);
}

QString TFahrzeug::BildUebernehmen(const QString& pfad, const QString& typ)
{
    if (pfad.isEmpty()) {
        return {};
    }
    QFile quelle(pfad);
    if (!quelle.open(QIODevice::ReadOnly)) {
        dialogs_.information(QStringLiteral("Bild ") + pfad + QStringLiteral(" kann nicht gelesen werden"));
        return {};
    }
    const QByteArray bytes = quelle.readAll();
    QImage image;
    // The bytes are checked as a JPEG before anything is copied.
    if (!image.loadFromData(bytes, "JPEG")) {
        dialogs_.information(QStringLiteral("Bild ") + pfad + QStringLiteral(" ist kein JPEG Bild"));
        return {};
    }
    const FahrzeugBilder::Ordner ordner = BildOrdner();
    const QString folder = typ == QLatin1String("Lok") ? ordner.loks : ordner.wagen;
    const QString datei = QFileInfo(pfad).fileName();
    // The target folder is searched for the same file name without regard to case.
    const QString vorhanden = FindFileNoCase(folder, datei);
    const QFileInfo ziel(vorhanden);
    if (ziel.isFile()) {
        // When the chosen file is the one already in the folder, only its name is returned.
        if (ziel.canonicalFilePath() == QFileInfo(pfad).canonicalFilePath()) {
            return ziel.fileName();
        }
        QFile alt(vorhanden);
        // An existing file with identical bytes is kept as it is, without asking.
        if (alt.open(QIODevice::ReadOnly) && alt.readAll() == bytes) {
            return ziel.fileName();
        }
        if (!dialogs_.yesNo(QStringLiteral("Bild ") + ziel.fileName() + QStringLiteral(" gibt es schon in ") + folder
                            + QStringLiteral("\rErsetzen ?"))) {
            return {};
        }
    }
    QDir().mkpath(folder);
    // Replacing writes to the existing file's path, so its spelling is kept. Otherwise the file
    // gets the chosen name in the folder.
    const QString zielPfad = ziel.isFile() ? vorhanden : QDir(folder).filePath(datei);
    QString error;
    if (!SaveFileAtomically(zielPfad, bytes, &error)) {
        dialogs_.information(error);
        return {};
    }
    return QFileInfo(zielPfad).fileName();
}

QImage TFahrzeug::BildVorschau(const FahrzeugDaten& daten) const
{
    const QSize size(160, 40);
    const QString pfad = FahrzeugBilder::BildPfad(daten, BildOrdner());
    QImage image;
    // No picture path, or a file that does not load, gives the locomotive or wagon placeholder.
    if (pfad.isEmpty() || !image.load(pfad)) {
        return FahrzeugBilder::Platzhalter(daten.istLok(), size);
    }
    // The picture is stretched to exactly 160 x 40 without keeping its aspect ratio.
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString TFahrzeug::FunktionsBeschreibung(const FahrzeugDaten& d)
{
    // Every format but 1 (MOTOROLA) gives the DCC text with the address. The Motorola text lists
    // the follow-up addresses, and the third and fourth lines only when functions 9 to 16 are
    // active.
    if (d.DataFormat != 1) {
        return QStringLiteral("DCC ") + QString::number(d.Address);
    }
    QString text = QStringLiteral("MOTOROLA \rFolgeadresse1 F5-F8 ") + QString::number(d.FollowAddress1);
    if (d.Functions9to16Active) {
        text += QStringLiteral("\rFolgeadresse2 F9-F12 ") + QString::number(d.FollowAddress2)
            + QStringLiteral("\rFolgeadresse3 F13-F16 ") + QString::number(d.FollowAddress3);
    }
    return text;
}

// ---- exports --------------------------------------------------------------------------------

QString TFahrzeug::LokkarteExportieren(const FahrzeugKnoten& artikel, const QString& ordner)
{
    QDir().mkpath(ordner);
    // The file name comes from the article's name. The card holds the project name, program
    // version and today's date.
    const QString path = QDir(ordner).filePath(LokkartenDateiname(artikel.daten.Name));
    LineWriter writer;
    for (const QString& line :
         LokkarteZeilen(artikel, projekt_.ProjektName, parameters_.ProgramVersion, clock_.now().date())) {
        writer << line;
    }
    QString error;
    if (!writer.save(path, &error)) {
        dialogs_.information(error);
        return {};
    }
    return path;
}

FahrzeugKnoten* TFahrzeug::LokkarteImportieren(const QString& pfad, FahrzeugKnoten* ordner)
{
    QString error;
    const auto lines = LineReader::ReadLines(pfad, &error);
    if (!lines) {
        dialogs_.information(error);
        return nullptr;
    }
    LokkarteGelesen karte = LokkarteLesen(*lines);
    // A file that is not a locomotive card is refused without a message.
    if (!karte.istLokkarte) {
        return nullptr;
    }
    if (!karte.error.isEmpty()) {
        dialogs_.information(karte.error);
        return nullptr;
    }
    const QString name = karte.daten.Name;
    // A card whose name already exists in the database is refused.
    if (db_.findeName(name)) {
        dialogs_.information(QStringLiteral("Eintrag in Datenbank : Name (") + name
                             + QStringLiteral(")\r Existiert schon "));
        return nullptr;
    }
    if (!ordner || ordner->ebene() != 1) {
        dialogs_.information(QStringLiteral("Bitte ein Verzeichnis auswählen. zb. Dampflok, Diesellok,... "));
        return nullptr;
    }
    if (!dialogs_.yesNo(name + QStringLiteral(" in Datenbank einfügen ? "))) {
        return nullptr;
    }
    FahrzeugDaten d = std::move(karte.daten);
    d.VehicleId = db_.naechsteId();
    d.SequenceNumber = db_.naechsteLaufnummer();
    if (d.istLok() && d.Address != 0 && db_.belegteAdressen().contains(d.Address)) {
        // The card's other data is kept, and only a taken address is dropped to 0.
        d.Address = 0; // two locomotives never share an address
    }
    FahrzeugKnoten* knoten = db_.einfuegen(ordner, std::move(d));
    markiereGeaendert(knoten->daten.istLok());
    // An imported card is saved to disk at once, without waiting for the user's save.
    SaveVehicleDatabase();
    bilderAufbauen();
    Q_EMIT changed();
    if (knoten->daten.istLok()) {
        Q_EMIT lokErstellt(knoten->daten.VehicleId);
    }
    return knoten;
}

bool TFahrzeug::VerkaufslistenSchreiben()
{
    const QString ordner = projekt_.programFolder + QStringLiteral("Artikel/");
    QDir().mkpath(ordner);
    const QString datum = clock_.dateText();
    bool ok = true;
    // Four files are written: for sale and sold, each as text and as CSV. A failed file is
    // reported and the remaining ones are still written.
    for (const bool verkauft : {false, true}) {
        const auto artikel = verkauft ? Verkauft(db_) : ZuVerkaufen(db_);
        for (const bool csv : {false, true}) {
            const QStringList lines =
                csv ? VerkaufslisteCsv(artikel, verkauft, datum) : VerkaufslisteText(artikel, verkauft, datum);
            QString error;
            if (!SaveFileAtomically(ordner + VerkaufslisteDateiname(verkauft, csv), LineWriter::JoinLines(lines), &error)) {
                dialogs_.information(error);
                ok = false;
            }
        }
    }
    return ok;
}

QString TFahrzeug::HomepageOrdner() const
{
    return projekt_.programFolder + QStringLiteral("Homepage/");
}

QString TFahrzeug::HtmlSeiteErstellen(const QString& seite, const QString& ausgabeOrdner)
{
    const std::optional<HomepageSeite> s = HomepageSeiteNamens(seite);
    // An unknown page name writes nothing and returns an empty path.
    if (!s) {
        dialogs_.confirmation(QStringLiteral("Keine Hompage Seite ausgewählt !!"));
        return {};
    }
    QDir().mkpath(ausgabeOrdner);
    const QString path = QDir(ausgabeOrdner).filePath(s->datei);
    const QByteArray bytes = HomepageDatei(db_, *s);
    QString error;
    if (!SaveFileAtomically(path, bytes, &error)) {
        dialogs_.information(error);
        return {};
    }
    return path;
}

// ---- command station ------------------------------------------------------------------------

void TFahrzeug::UebernahmeStarten(int typ)
{
    // Type 0 means no take-over is running, as UebernahmeAktiv checks.
    uebernahmeTyp_ = typ;
    Q_EMIT changed();
}

void TFahrzeug::UebernahmeBeenden()
{
    uebernahmeTyp_ = 0;
    Q_EMIT changed();
}

void TFahrzeug::Auswaehlen(FahrzeugKnoten* knoten)
{
    auswahl_ = knoten;
    if (uebernahmeTyp_ != 0) {
        const bool moeglich = knoten && knoten->ebene() == 1;
        // The message says 0 when the selection is a folder of level 1 that can take the
        // locomotive, and 1 for any other node or for none.
        bus_.broadcast(Msg::WM_LOK_UBERNEHMEN, uebernahmeTyp_, moeglich ? 0 : 1);
    }
}

namespace {
int protokollNummer(const QString& protokoll)
{
    // The index in this list is the stored data format: DCC 0, MOTOROLA 1, MFX 2, SX32 3.
    static const QStringList names = {QStringLiteral("DCC"), QStringLiteral("MOTOROLA"), QStringLiteral("MFX"),
                                      QStringLiteral("SX32")};
    const int i = static_cast<int>(names.indexOf(protokoll.trimmed().toUpper()));
    // The text is trimmed and made upper case, so " mfx" gives 2. An unknown protocol falls back
    // to 0 (DCC).
    return i < 0 ? 0 : i;
}

// Flags, names and icons of functions first..first+7 from the command station's list.
void funktionenUebernehmen(const ZentralenLok& lok, int first, QString& flags, QString& names, QString& icons, bool& any)
{
    QStringList nameList;
    QString iconText;
    // All eight flags start off, and only active station functions switch theirs on.
    flags = QString(8, u'0');
    for (int n = first; n < first + 8; ++n) {
        QString name = QStringLiteral("Func") + QString::number(n);
        int symbol = 0;
        // Every list entry with this number is applied in turn, so the last matching entry decides
        // the symbol and name.
        for (const ZentralenLok::Funktion& f : lok.Funktionen) {
            if (f.Nummer != n) {
                continue;
            }
            if (f.Aktiv) {
                flags[n - first] = u'1';
                // `any` is only ever set, never reset, so callers start it as false.
                any = true;
            }
            symbol = std::clamp(f.Symbol, 0, 999);
            const QStringList& known = FahrzeugListen::FunktionsNamen();
            // A name comes from the station's description first, then from the known name of its
            // symbol, and otherwise stays "Func<n>".
            if (!f.Beschreibung.isEmpty()) {
                name = f.Beschreibung;
            } else if (symbol >= 1 && symbol <= known.size()) {
                name = known[symbol - 1];
            }
        }
        nameList << name;
        iconText += ZeroPad3(symbol);
    }
    names = nameList.join(u'/');
    icons = iconText;
}
} // namespace

FahrzeugKnoten* TFahrzeug::LokUebernehmen(FahrzeugKnoten* ordner, const ZentralenLok& lok)
{
    if (!ordner || ordner->ebene() != 1) {
        dialogs_.information(QStringLiteral("Bitte ein Verzeichnis auswählen. zb. Dampflok, Diesellok,... "));
        return nullptr;
    }
    FahrzeugDaten d;
    d.Name = lok.Name;
    d.DisplayName = lok.Name;
    d.VehicleId = db_.naechsteId();
    d.SequenceNumber = db_.naechsteLaufnummer();
    // The station's address is taken only when it lies in 1..MaxAdresse and no other locomotive
    // uses it. Otherwise the article gets 0.
    d.Address = lok.Adresse >= 1 && lok.Adresse <= FahrzeugDatenbank::MaxAdresse && !db_.belegteAdressen().contains(lok.Adresse)
        ? lok.Adresse
        : 0;
    d.CommandStationId = lok.Id;
    d.LinkedToCommandStation = lok.Id != QLatin1String("0000");
    d.ArticleType = QStringLiteral("Lok");
    d.DataFormat = protokollNummer(lok.Protokoll);
    // A speed-step count outside the known values becomes 28.
    d.SpeedSteps = FahrzeugListen::FahrstufenWerte().contains(lok.Fahrstufen) ? lok.Fahrstufen : 28;
    d.MaxSpeed = 100;
    bool low = false;
    bool high = false;
    funktionenUebernehmen(lok, 1, d.FunctionFlags1to8, d.FunctionNames1to8, d.FunctionIcons1to8, low);
    funktionenUebernehmen(lok, 9, d.FunctionFlags9to16, d.FunctionNames9to16, d.FunctionIcons9to16, high);
    // Functions 9 to 16 are marked active only when at least one of them is active at the station.
    d.Functions9to16Active = high ? 1 : 0;
    FahrzeugKnoten* knoten = db_.einfuegen(ordner, std::move(d));
    markiereGeaendert(true);
    // A taken-over locomotive is saved to disk at once, and the user is told it needs a picture
    // and a restart.
    SaveVehicleDatabase();
    bilderAufbauen();
    Q_EMIT changed();
    Q_EMIT lokErstellt(knoten->daten.VehicleId);
    dialogs_.information(
        QStringLiteral("1. In der Fahrzeugdatenbank muss noch ein Lokbild ausgewählt werden. \r2. Die Lok : ") + lok.Name
        + QStringLiteral(" ist erst nach einem Neustart von Trassolin Aktiv"));
    return knoten;
}

bool TFahrzeug::LokVerbinden(FahrzeugKnoten* artikel, const FahrzeugDaten& bearbeitet, const ZentralenLok& lok,
                             bool nameUebernehmen, bool funktionenUebernehmenAuch)
{
    if (!artikel || !artikel->istArtikel()) {
        return false;
    }
    FahrzeugKnoten* anderer = nullptr;
    // Id "0000" means not linked, so no search is made for it.
    if (lok.Id != QLatin1String("0000")) {
        db_.fuerAlle([&](FahrzeugKnoten& k) {
            // The search looks for another locomotive article already linked with the same station
            // id. The article being linked does not count.
            if (&k != artikel && k.istArtikel() && k.daten.istLok() && k.daten.CommandStationId == lok.Id) {
                anderer = &k;
            }
        });
    }
    if (anderer != nullptr) {
        dialogs_.information(QStringLiteral("Die Lok ") + lok.Name + QStringLiteral(" (") + lok.Id
                             + QStringLiteral(") der Zentrale ist schon mit ") + anderer->daten.Name
                             + QStringLiteral(" verbunden"));
        return false;
    }
    if (!dialogs_.yesNo(QStringLiteral("Lokdaten ändern ? "))) {
        return false;
    }
    // The article's edited record is the starting point, so edits not yet stored are kept.
    FahrzeugDaten d = bearbeitet;
    if (nameUebernehmen) {
        d.Name = lok.Name;
    }
    // A station address outside 1..MaxAdresse, or one used for this article's set of taken
    // addresses, leaves the edited address in place.
    if (lok.Adresse >= 1 && lok.Adresse <= FahrzeugDatenbank::MaxAdresse && !db_.belegteAdressen(artikel).contains(lok.Adresse)) {
        d.Address = lok.Adresse;
    }
    if (funktionenUebernehmenAuch) {
        bool low = false;
        bool high = false;
        funktionenUebernehmen(lok, 1, d.FunctionFlags1to8, d.FunctionNames1to8, d.FunctionIcons1to8, low);
        funktionenUebernehmen(lok, 9, d.FunctionFlags9to16, d.FunctionNames9to16, d.FunctionIcons9to16, high);
        // The flag for functions 9 to 16 is only switched on here, never off.
        if (high) {
            d.Functions9to16Active = 1;
        }
    }
    d.CommandStationId = lok.Id;
    // ArtikelSpeichern runs the usual checks and questions, and it derives the link flag from the
    // new station id.
    if (!ArtikelSpeichern(artikel, d)) {
        return false;
    }
    // The comparison with the station is asked for only after the record was stored.
    bus_.broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN, 0, settings_.ZentraleTyp);
    return true;
}

void TFahrzeug::Schliessen()
{
    // The window reports being closed before any question is asked.
    Q_EMIT datenbankGeschlossen();
    if (Geaendert && dialogs_.yesNo(QStringLiteral("Daten wurden geändert. Speichern ?"))) {
        SaveVehicleDatabase();
    }
    if (RelevantGeaendert) {
        // The flag is cleared before asking, so the restart question comes once, whatever the
        // answer.
        RelevantGeaendert = false;
        if (dialogs_.yesNo(QStringLiteral("Relevante Lokdaten würden geändert \r Jetzt neu starten ?\r Trassolin wird bei "
                                          "Yes beendet und muß neu gestartet werden!!"))) {
            Q_EMIT restartRequested();
        }
    }
}
