// Fuzz target: the ECoS codec over a received byte stream: the line framer, then every parser a
// received line meets (block heads, end lines, object lines, the command a reply repeats, the
// values inside heads and attributes) and the block parser over the lines.
#include "Ziel.h"

#include "drivers/ecos/EcosCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ecos::LineFramer framer;
    const QStringList zeilen = framer.push(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QString& zeile : zeilen) {
        Ecos::isReplyHead(zeile);
        Ecos::isEnd(zeile);
        Ecos::parseEnd(zeile);
        Ecos::parseObjectLine(zeile);
        Ecos::replyCommand(zeile);
        Ecos::parseCommand(zeile);
        Ecos::eventId(zeile);
        Ecos::zahlenPaar(zeile);
        Ecos::adresseErweitert(zeile);
        Ecos::lokBeschreibung(zeile);
        Ecos::funktionsCode(zeile);
    }
    Ecos::parseBlock(zeilen);
    return 0;
}
