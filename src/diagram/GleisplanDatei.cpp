/*
 * Loads and saves the track plan as a text file with one value per line. read walks the lines
 * through PlanLeser, which throws LeseAbbruch past the end or on a misplaced label; that abort
 * ends the whole load. A bad number inside one block is gathered in a Fehlertext and reported with
 * the block's name, and only that block is skipped. The sections come in a fixed order: grid
 * elements, turntable, text elements, switches and, from version 24, sound buttons. PlanLines
 * writes the same layout back, and SaveTrackPlan writes it only after a load that set
 * Gleisplan_Geladen and left GleisplanLadeFehler clear.
 */
#include "diagram/GleisplanDatei.h"

#include "core/ColorText.h"
#include "core/FileSave.h"
#include "core/FontStyleText.h"
#include "core/LineFile.h"
#include "core/MessageBus.h"
#include "core/Dialogs.h"
#include "settings/ProjectSettings.h"
#include "core/TextFields.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {
const QString kCR = QStringLiteral("\r");
const QString kFehler = QStringLiteral(" Fehler im Gleisplan.  ");
// Placeholder words stored in place of an empty info text or sequence name; the reader turns them
// back into empty strings, so an empty value never becomes an empty line.
const QString kKeinInfo = QStringLiteral("GleisBildInfo");
const QString kKeinAblauf = QStringLiteral("AblaufsteuerungName");
// Trailing label after the flag and colour columns of an element's flag line; the reader reads
// nothing past column 7, so this text is only carried along.
const QString kFlagsText = QStringLiteral("StellungDrehen/NichtRelevant/GleisFarbeAktuel");
// Prefix of the element count line; the reader takes the number from column 19 on, right after
// these 18 characters.
const QString kAnzahlElemente = QStringLiteral("Anzahl elemente : ");

// The reading stops: the file ended early, or a value no reader can take (a colour).
struct LeseAbbruch {
    QString text;
};

// Walks the lines of the plan. Past the end it stops the reading.
class PlanLeser {
public:
    explicit PlanLeser(const QStringList& lines) : lines_(lines) {}
    // Returns the next line and advances; past the last line it throws, so the readers below take
    // lines without checking the count, and a short file ends the load with one message giving its
    // line total.
    QString next()
    {
        if (index_ >= lines_.size()) {
            throw LeseAbbruch{QStringLiteral("Die Datei endet nach Zeile %1.").arg(lines_.size())};
        }
        return lines_[index_++];
    }
    // The number of lines taken so far, which equals the 1-based number of the line last returned;
    // it is used in messages.
    int zeile() const { return static_cast<int>(index_); }
    // A header, title or label that is not where the format puts it stops the reading.
    void erwarten(bool passt, const QString& was, const QString& line) const
    {
        if (!passt) {
            throw LeseAbbruch{QStringLiteral("Zeile %1: %2 erwartet: »%3«").arg(zeile()).arg(was, line)};
        }
    }
    // The count in front of a section's count line ("007 Anzahl texte", a wider number in full),
    // followed by its label; nullopt when it is none of these.
    static std::optional<int> anzahl(const QString& line, const QString& label)
    {
        // Example: "007 Anzahl texte" has its blank at index 3, ParseInt("007") gives 7 and the
        // rest "Anzahl texte" matches, so the result is 7; "007Anzahl texte" has no blank and "-01
        // Anzahl texte" is negative, so both give nullopt. The case-insensitive compare lets
        // "Anzahl Texte" from EmptyPlanLines match the reader's "Anzahl texte".
        const qsizetype blank = line.indexOf(u' ');
        const auto value = ParseInt(blank < 0 ? line : line.left(blank));
        if (!value || *value < 0 || blank < 0 || line.mid(blank + 1).compare(label, Qt::CaseInsensitive) != 0) {
            return std::nullopt;
        }
        return value;
    }
    // Only blank lines may follow the last section.
    void endeErwarten()
    {
        // Any non-blank line after the last section throws, so trailing data stops the load before
        // Gleisplan_Geladen is set.
        while (index_ < lines_.size()) {
            const QString& line = next();
            erwarten(line.trimmed().isEmpty(), QStringLiteral("Dateiende"), line);
        }
    }

private:
    // Holds only a reference: the list passed in must outlive the reader, as the parameter of read
    // does.
    const QStringList& lines_;
    qsizetype index_ = 0;
};

// One block's error text, collected field by field: marker + previous errors + line.
class Fehlertext {
public:
    // Parses one field; on failure it puts the marker first, then the errors gathered so far, then
    // the whole line. Example: a bad "x7" and then a bad "y" give "*8* MagnetArtNr " + "*7*
    // GleisKontaktNr x7" + "y". The nullopt result lets callers fall back to 0 with value_or.
    std::optional<int> zahl(const QString& feld, const QString& marker, const QString& line)
    {
        const auto value = ParseInt(feld);
        if (!value) {
            text_ = marker + text_ + line;
        }
        return value;
    }
    // Replaces whatever was gathered, so a later check overwrites the text instead of chaining
    // onto it.
    void ersetzen(const QString& text) { text_ = text; }
    bool leer() const { return text_.isEmpty(); }
    const QString& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    QString text_;
};

// Unlike a bad number, a line that is no colour throws, which ends the whole load rather than one
// block.
TColor farbe(const QString& line, int zeile)
{
    if (const auto color = StringToColor(line)) {
        return *color;
    }
    throw LeseAbbruch{QStringLiteral("Zeile %1: keine Farbe: %2").arg(zeile).arg(line)};
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString zahl(qint64 value)
{
    return QString::number(value);
}
} // namespace

GleisplanDatei::GleisplanDatei(MessageBus& bus, Dialogs& dialogs, const ProjectSettings& settings, TGleisBild& bild)
    : bus_(bus),
      dialogs_(dialogs),
      settings_(settings),
      bild_(bild)
{
}

// The file written for a missing plan: header with version 034, zero elements, no turntable with
// two zero position lines, and zero texts, switches and sound buttons, so reading it back gives an
// empty plan with no report.
QStringList GleisplanDatei::EmptyPlanLines()
{
    return {QStringLiteral("034****************** Gleisplan ********************"), QStringLiteral("Anzahl elemente : 000"),
            QStringLiteral("Keine Drehscheibe"), QStringLiteral("000"), QStringLiteral("000"),
            QStringLiteral("000 Anzahl Texte"), QStringLiteral("000 Anzahl Schalter"),
            QStringLiteral("000 Anzahl SoundSchalter")};
}

bool GleisplanDatei::LoadTrackPlan(const QString& path)
{
    TGleisBild& bild = bild_;
    // Cleared and reset before reading, so a failed or partial load keeps no elements of the
    // previous plan and no stale flags.
    bild.ClearPlan();
    bild.Gleisplan_Geladen = false;
    GleisplanLadeFehler = false;
    GleisplanVersion = 0;

    QString error;
    const QString datei = FindPathNoCase(path);
    // Checked before ReadLinesCreating, which writes the empty plan when the file is absent; after
    // that call the file would always exist.
    GleisplanNeuAngelegt = !QFileInfo::exists(datei);
    if (const auto lines = LineReader::ReadLinesCreating(datei, EmptyPlanLines(), &error)) {
        read(*lines);
    } else {
        dialogs_.information(error);
        GleisplanLadeFehler = true;
    }

    // Runs whether or not reading succeeded: number overlays off, grid rebuilt from the elements
    // now present, full repaint, then WM_OPEN_MAGNETARTLISTE is broadcast with ZentraleTyp.
    bild.GleisKontaktNrAnzeigen = false;
    bild.MagnetArtNrAnzeigen = false;
    bild.RebuildGrid();
    Q_EMIT bild.allesNeuZeichnen();
    Q_EMIT bild.startLog(QStringLiteral(" MagnetArt Liste erstellen"));
    bus_.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, 1, settings_.ZentraleTyp);
    return !GleisplanLadeFehler;
}

void GleisplanDatei::read(const QStringList& lines)
{
    TGleisBild& bild = bild_;
    PlanLeser leser(lines);
    QString name; // the block being read, for the messages
    // Every report also marks the load as failed. The message is head + current block name + CR +
    // detail, with a second CR only when the detail is non-empty; an empty detail gives head +
    // name + "\r" + tail.
    const auto melden = [this, &name](const QString& kopf, const QString& fehler, const QString& schluss) {
        GleisplanLadeFehler = true;
        dialogs_.information(kopf + name + kCR + fehler + (fehler.isEmpty() ? QString() : kCR) + schluss);
    };
    // When the lines fail the LineReader text check, nothing is read and the reader's own error
    // text is shown.
    if (LineReader text(lines); !text.textOnly()) {
        melden(QStringLiteral("Gleisplan kann nicht geladen werden. ! "), text.errorText(), kFehler);
        return;
    }
    try {
        const QString kopf = leser.next();
        // The version is the first three columns of the header, e.g. "025****" gives 25, and it
        // decides which later fields exist; erwarten throws when no number was found, so the
        // dereference below always has a value.
        const auto dateiVersion = ParseInt(Columns(kopf, 1, 3));
        leser.erwarten(dateiVersion && kopf.contains(QStringLiteral("Gleisplan")), QStringLiteral("Gleisplan"), kopf);
        GleisplanVersion = *dateiVersion;
        const int version = GleisplanVersion;

        const QString countLine = leser.next();
        // For "Anzahl elemente : 012" the number is read from column 19, giving 12; another
        // prefix, no number or a negative value is reported and reading returns, leaving
        // Gleisplan_Geladen clear.
        const auto count = countLine.startsWith(kAnzahlElemente) ? ParseInt(ColumnsFrom(countLine, kAnzahlElemente.size() + 1))
                                                                 : std::nullopt;
        if (!count || *count < 0) {
            melden(QStringLiteral("Gleisplan kann nicht geladen werden. ! "), QStringLiteral("*2* AnzahlElement ") + countLine, kFehler);
            return;
        }

        // Each element is fifteen lines in the writer's order: name, info, sequence name, kind,
        // contact, accessory, Stellung, flags, station, two pairs of turn flag and accessory, then
        // x and y. A bad field still takes its line, so the next block stays aligned.
        for (int i = 0; i < *count; ++i) {
            Fehlertext fehler;
            name = leser.next();
            GridElementDaten d;
            const QString info = leser.next();
            d.GleisBildInfo = info == kKeinInfo ? QString() : info;
            const QString ablauf = leser.next();
            d.AblaufsteuerungName = ablauf == kKeinAblauf ? QString() : ablauf;
            const QString kindLine = leser.next();
            const auto kind = ParseInt(kindLine);
            if (!kind) {
                fehler.ersetzen(QStringLiteral("*6* GleisBildNr ") + kindLine);
            }
            const QString kontaktLine = leser.next();
            // An unparsable contact gives 0 and an error; a contact above 512 is set to 0 without
            // a report, e.g. 600 becomes 0.
            d.GleisKontaktNr = fehler.zahl(kontaktLine, QStringLiteral("*7* GleisKontaktNr "), kontaktLine).value_or(0);
            if (d.GleisKontaktNr > 512) {
                d.GleisKontaktNr = 0;
            }
            const QString magnetLine = leser.next();
            d.MagnetArtNr = fehler.zahl(magnetLine, QStringLiteral("*8* MagnetArtNr "), magnetLine).value_or(0);
            const QString stellungLine = leser.next();
            fehler.zahl(stellungLine, QStringLiteral("*9* Stellung "), stellungLine);
            const QString flags = leser.next();
            // Flag line layout as PlanLines writes it: column 1 the turn flag, 2 and 3 the
            // NichtRelevant flags (read from version 23), 4 '_', 5 to 7 the colour number (read
            // from version 25), then kFlagsText. A missing colour number throws instead of failing
            // the block.
            d.StellungDrehen = flags.startsWith(u'1');
            if (version >= 23) {
                d.NichtRelevant1 = Columns(flags, 2, 2) == QStringLiteral("1");
                d.NichtRelevant2 = Columns(flags, 3, 3) == QStringLiteral("1");
            }
            if (version >= 25) {
                const auto colour = ParseInt(Columns(flags, 5, 7));
                if (!colour) {
                    throw LeseAbbruch{QStringLiteral("Zeile %1: keine Farbnummer: %2").arg(leser.zeile()).arg(flags)};
                }
                d.GleisFarbeAktuel = *colour;
            }
            const QString stationLine = leser.next();
            d.HaltestelleNr = fehler.zahl(stationLine, QStringLiteral("*11* HaltestelleNr "), stationLine).value_or(0);
            d.StellungDrehen0 = leser.next() == QStringLiteral("1");
            const QString m0 = leser.next();
            d.MagnetArtNr0 = fehler.zahl(m0, QStringLiteral("*13* MagnetArtNr0 "), m0).value_or(0);
            d.StellungDrehen1 = leser.next() == QStringLiteral("1");
            const QString m1 = leser.next();
            d.MagnetArtNr1 = fehler.zahl(m1, QStringLiteral("*15* MagnetArtNr1 "), m1).value_or(0);
            const QString xLine = leser.next();
            d.PosX = fehler.zahl(xLine, QStringLiteral("*16* PosX "), xLine).value_or(0);
            const QString yLine = leser.next();
            d.PosY = fehler.zahl(yLine, QStringLiteral("*17* PosY "), yLine).value_or(0);
            // Only a parsed kind is stored; otherwise the block already has its *6* error and the
            // field keeps its default.
            if (kind) {
                d.GleisBildNr = *kind;
            }
            // Values no element can hold are faults of the block as well.
            if (fehler.leer() && ElementArtVon(d.GleisBildNr) == nullptr) {
                fehler.ersetzen(QStringLiteral("*6* GleisBildNr ") + kindLine);
            }
            // The column is checked with row 1 and the row with column 1, so each axis gets its
            // own message; the first failing check wins, because each runs only while no error is
            // recorded.
            if (fehler.leer() && !ZelleImRaster(d.PosX, 1)) {
                fehler.ersetzen(QStringLiteral("*16* PosX ") + xLine);
            }
            if (fehler.leer() && !ZelleImRaster(1, d.PosY)) {
                fehler.ersetzen(QStringLiteral("*17* PosY ") + yLine);
            }
            if (!fehler.leer()) {
                melden(QStringLiteral("Element kann nicht geladen werden. ! "), fehler.text(), kFehler);
            } else if (bild.Zelle(d.PosX, d.PosY) != nullptr) {
                melden(QStringLiteral("Element kann nicht geladen werden. ! "),
                       QStringLiteral("Zelle %1/%2 ist schon belegt").arg(d.PosX).arg(d.PosY), kFehler);
            } else if (bild.CreateGridElement(d) == nullptr) {
                GleisplanLadeFehler = true; // the element's own check has said why (a display past the edge)
            }
        }

        // The turntable is placed by the editor, never restored from the file.
        const QString drehscheibe = leser.next();
        // Only the label is checked; the two position lines after it are taken and ignored.
        leser.erwarten(drehscheibe == QStringLiteral("Drehscheibe") || drehscheibe == QStringLiteral("Keine Drehscheibe"),
                       QStringLiteral("Drehscheibe"), drehscheibe);
        leser.next();
        leser.next();
        bild.Drehscheibe().Visible = false;
        bild.Drehscheibe().Platziert = false;
        // Later messages belong to no element, so they carry no block name.
        name.clear();

        // A bad text count is reported, but reading goes on with zero text blocks and takes the
        // next line as the switch count.
        const QString textCount = leser.next();
        const auto texte = PlanLeser::anzahl(textCount, QStringLiteral("Anzahl texte"));
        if (!texte) {
            melden(QStringLiteral("TextElemente können nicht geladen werden. ! "),
                   QStringLiteral("*21* AnzahlElement ") + textCount, kFehler);
        }
        // Each text block is eight lines: a position line of four 5-column fields (Left, Top,
        // Width, Height), text, font name, size in columns 1 to 3, font colour, style in columns 1
        // to 4, and background colour.
        for (int i = 0; i < texte.value_or(0); ++i) {
            Fehlertext fehler;
            const QString pos = leser.next();
            TTextElement t;
            t.Left = fehler.zahl(Columns(pos, 1, 5), QStringLiteral("*22* TextElement.Left "), pos).value_or(0);
            t.Top = fehler.zahl(Columns(pos, 6, 10), QStringLiteral("*22* TextElement.Top "), pos).value_or(0);
            t.Width = fehler.zahl(Columns(pos, 11, 15), QStringLiteral("*22* TextElement.Width "), pos).value_or(0);
            t.Height = fehler.zahl(Columns(pos, 16, 20), QStringLiteral("*22* TextElement.Height "), pos).value_or(0);
            t.Text = leser.next();
            t.FontName = leser.next();
            const QString size = leser.next();
            t.FontSize = fehler.zahl(Columns(size, 1, 3), QStringLiteral("*25* TextElement.Font.Size "), size).value_or(0);
            t.FontColor = farbe(leser.next(), leser.zeile());
            const FontStyle style = StringToFontStyle(Columns(leser.next(), 1, 4));
            t.FontBold = style.bold;
            t.FontItalic = style.italic;
            t.FontUnderline = style.underline;
            t.FontStrikeOut = style.strikeOut;
            t.BackgroundColor = farbe(leser.next(), leser.zeile());
            if (!fehler.leer()) {
                melden(QStringLiteral("TextElement kann nicht geladen werden. ! "), fehler.text(),
                       QStringLiteral(" Fehler im Gleisplan. "));
                continue;
            }
            *bild.CreateTextElement() = t;
        }

        // As with texts, a bad count is reported and no switch blocks are read; the next line is
        // then taken as the sound count.
        const auto schalter = PlanLeser::anzahl(leser.next(), QStringLiteral("Anzahl Schalter"));
        if (!schalter) {
            melden(QStringLiteral("SchalterElemente können nicht geladen werden. ! "), QString(), kFehler);
        }
        // Each switch block is eight lines: position, a value line of three 3-column fields (kind,
        // picture, accessory), background, font size, font colour, style, font name and caption.
        // Values stay in locals so that an element is created only for a block without errors.
        for (int i = 0; i < schalter.value_or(0); ++i) {
            Fehlertext fehler;
            const QString pos = leser.next();
            const QString werte = leser.next();
            const int left = fehler.zahl(Columns(pos, 1, 5), QStringLiteral("*30* SchalterElement.Left "), pos).value_or(0);
            const int top = fehler.zahl(Columns(pos, 6, 10), QStringLiteral("*30* SchalterElement.Top "), pos).value_or(0);
            const int art = fehler.zahl(Columns(werte, 1, 3), QStringLiteral("*31* SchalterElement.TasterSchalter "), werte).value_or(0);
            const int bildNr = fehler.zahl(Columns(werte, 4, 6), QStringLiteral("*31* SchalterElement.BildNr "), werte).value_or(0);
            const int adresse = fehler.zahl(Columns(werte, 7, 9), QStringLiteral("*31* SchalterElement.MagnetArtNummer "), werte).value_or(0);
            const TColor hintergrund = farbe(leser.next(), leser.zeile());
            const QString size = leser.next();
            const int fontSize = fehler.zahl(size, QStringLiteral("*33* SchalterElement.Font.Size "), size).value_or(0);
            const TColor fontColor = farbe(leser.next(), leser.zeile());
            const FontStyle style = StringToFontStyle(Columns(leser.next(), 1, 4));
            const QString fontName = leser.next();
            const QString caption = leser.next();
            if (!fehler.leer()) {
                melden(QStringLiteral("SchalterElement kann nicht geladen werden. ! "), QString(), kFehler);
                continue;
            }
            TSchalterElement& s = *bild.CreateSchalterElement();
            s.Left = left;
            s.Top = top;
            s.BildNr = bildNr;
            s.MagnetArtNummer = adresse;
            s.BackgroundColor = hintergrund;
            s.FontSize = fontSize;
            s.FontColor = fontColor;
            s.FontBold = style.bold;
            s.FontItalic = style.italic;
            s.FontUnderline = style.underline;
            s.FontStrikeOut = style.strikeOut;
            s.FontName = fontName;
            s.Caption = caption;
            s.SetTasterSchalter(art);
        }

        // Files before version 24 have no sound section; the headers written by EmptyPlanLines and
        // PlanLines are both past it.
        if (version >= 24) {
            const auto sounds = PlanLeser::anzahl(leser.next(), QStringLiteral("Anzahl SoundSchalter"));
            // Unlike the other counts, a bad sound count ends reading here, so the end check is
            // skipped and Gleisplan_Geladen stays clear.
            if (!sounds) {
                melden(QStringLiteral("SoundSchalterElemente können nicht geladen werden. ! "), QString(), kFehler);
                return;
            }
            for (int i = 0; i < *sounds; ++i) {
                Fehlertext fehler;
                const QString pos = leser.next();
                const int left = fehler.zahl(Columns(pos, 1, 5), QStringLiteral("*39* SoundSchalterElement.Left "), pos).value_or(0);
                const int top = fehler.zahl(Columns(pos, 6, 10), QStringLiteral("*39* SoundSchalterElement.Top "), pos).value_or(0);
                const QString datei = leser.next();
                // Each sound block is seven lines: position, sound file, and five reserve lines
                // that are skipped.
                for (int r = 0; r < 5; ++r) {
                    leser.next();
                }
                if (!fehler.leer()) {
                    melden(QStringLiteral("SoundSchalterElement kann nicht geladen werden. ! "), fehler.text(), kFehler);
                    continue;
                }
                TSoundSchalterElement& s = *bild.CreateSoundSchalterElement();
                s.Left = left;
                s.Top = top;
                s.SoundDatei = datei;
            }
        }
        leser.endeErwarten();
        // Set even when single blocks were reported; saving still refuses then, because it also
        // checks GleisplanLadeFehler.
        bild.Gleisplan_Geladen = true;
    } catch (const LeseAbbruch& abbruch) {
        // Every abort (a short file, a misplaced label, a bad colour) ends up here and is reported
        // once, with Gleisplan_Geladen left clear.
        melden(QStringLiteral("Gleisplan kann nicht vollständig geladen werden. ! "), abbruch.text, kFehler);
    }
}

QStringList GleisplanDatei::PlanLines() const
{
    const TGleisBild& bild = bild_;
    QStringList out;
    // The writer always writes version 25, so every version-gated field it writes is read back.
    out << QStringLiteral("025****************** Gleisplan ********************");
    // Counts are padded to three digits by ZeroPad3, e.g. 12 elements give "Anzahl elemente :
    // 012".
    out << kAnzahlElemente + ZeroPad3(static_cast<qint64>(bild.Elemente().size()));
    for (const auto& e : bild.Elemente()) {
        // Contact numbers above 512 or below 0 are written as 0, e.g. 600 and -3 both become "0";
        // the kind comes from DateiGleisBildNr rather than the field the reader fills.
        out << e->Name << (e->GleisBildInfo.isEmpty() ? kKeinInfo : e->GleisBildInfo)
            << (e->AblaufsteuerungName.isEmpty() ? kKeinAblauf : e->AblaufsteuerungName) << zahl(e->DateiGleisBildNr())
            << zahl(e->GleisKontaktNr > 512 ? 0 : std::max(0, e->GleisKontaktNr)) << zahl(e->MagnetArtNr) << zahl(e->Stellung)
            << flag(e->StellungDrehen) + flag(e->NichtRelevant1) + flag(e->NichtRelevant2) + u'_'
                   + FixedField(e->GleisFarbeAktuel, 3) + kFlagsText
            << zahl(e->HaltestelleNr) << flag(e->StellungDrehen0) << zahl(e->MagnetArtNr0) << flag(e->StellungDrehen1)
            << zahl(e->MagnetArtNr1) << zahl(e->PosX) << zahl(e->PosY);
    }
    // The turntable is written with its label and Left/Top, though the reader takes both position
    // lines and ignores them.
    const TDrehscheibeElement& d = const_cast<TGleisBild&>(bild).Drehscheibe();
    out << (d.Platziert ? QStringLiteral("Drehscheibe") : QStringLiteral("Keine Drehscheibe")) << ZeroPad3(d.Left)
        << ZeroPad3(d.Top);

    out << ZeroPad3(static_cast<qint64>(bild.TextElemente().size())) + QStringLiteral(" Anzahl texte");
    for (const auto& t : bild.TextElemente()) {
        out << FixedField(t->Left, 5) + FixedField(t->Top, 5) + FixedField(t->Width, 5) + FixedField(t->Height, 5) << t->Text
            << t->FontName << FixedField(t->FontSize, 3) << ColorToString(t->FontColor)
            << FontStyleToString({t->FontBold, t->FontItalic, t->FontUnderline, t->FontStrikeOut})
            << ColorToString(t->BackgroundColor);
    }
    out << ZeroPad3(static_cast<qint64>(bild.SchalterElemente().size())) + QStringLiteral(" Anzahl Schalter");
    for (const auto& s : bild.SchalterElemente()) {
        out << FixedField(s->Left, 5) + FixedField(s->Top, 5)
            << FixedField(s->TasterSchalter, 3) + FixedField(s->BildNr, 3) + FixedField(s->MagnetArtNummer, 3)
            << ColorToString(s->BackgroundColor) << ZeroPad3(s->FontSize) << ColorToString(s->FontColor)
            << FontStyleToString({s->FontBold, s->FontItalic, s->FontUnderline, s->FontStrikeOut}) << s->FontName
            << s->Caption;
    }
    out << ZeroPad3(static_cast<qint64>(bild.SoundSchalterElemente().size())) + QStringLiteral(" Anzahl SoundSchalter");
    for (const auto& s : bild.SoundSchalterElemente()) {
        // An empty sound file name is written as "leer" so the line is never blank; five fixed
        // reserve lines follow to fill the block's seven lines.
        out << FixedField(s->Left, 5) + FixedField(s->Top, 5) << (s->SoundDatei.isEmpty() ? QStringLiteral("leer") : s->SoundDatei);
        for (int r = 0; r < 5; ++r) {
            out << QStringLiteral("Sound reserve");
        }
    }
    return out;
}

bool GleisplanDatei::SaveTrackPlan(const QString& path, QString* error)
{
    // Both flags are checked, since Gleisplan_Geladen is also set after a load whose single blocks
    // reported errors.
    if (!bild_.Gleisplan_Geladen || GleisplanLadeFehler) {
        if (error) {
            *error = QStringLiteral("Der Gleisplan wurde nicht vollständig geladen und wird nicht gespeichert.");
        }
        return false;
    }
    // Applies in memory the same clamp PlanLines uses for output, so the plan matches what is
    // written.
    for (const auto& e : bild_.Elemente()) {
        if (e->GleisKontaktNr > 512) {
            e->GleisKontaktNr = 0;
        }
    }
    // The lines from PlanLines are joined by LineWriter and handed to SaveFileAtomically, which
    // fills error on failure.
    return SaveFileAtomically(path, LineWriter::JoinLines(PlanLines()), error);
}
