/*
 * Turns a TreeNode tree into the nested chunk format and back. Writer appends everything to one
 * byte array: it writes each chunk header with size 0, lets endChunk patch the size once the
 * content is known, and recurses through the children while counting depth and nodes. Reader moves
 * a single position through the input, and readNode passes each enclosing chunk's end down as the
 * bound for everything inside it. WriteTree and ReadTree are the entry points; the file functions
 * wrap them with QFile and QSaveFile.
 */
#include "core/TreeContainer.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <limits>

namespace {

enum ChunkType : qint32 {
    NodeChunk = 1,
    BaseChunk = 2,
    CaptionChunk = 3,
    UserChunk = 4,
};

constexpr qsizetype SignatureSize = 12;
constexpr qsizetype HeaderSize = 8;
// 4 + 4 + 2 + 1 + 1 + 1 + 4 bytes: child count, height, states, alignment, check state, check type
// and reserved, in the order writeNode writes them.
constexpr qsizetype BaseBodySize = 17;
// The smallest node chunk: node header, base header and base body.
constexpr qsizetype MinNodeChunkSize = HeaderSize + HeaderSize + BaseBodySize;

constexpr quint16 StreamVersion = 2;
// Because the fourth unit carries the version, readFile can tell a file of another version from a
// file of another format.
constexpr char16_t SignatureUnits[6] = {0x2045, u'V', u'T', StreamVersion, u' ', 0x2046};

class Writer {
public:
    QByteArray out;
    QString error;
    // Counted over the whole write, not per subtree, so TreeMaxNodes bounds the file as a whole.
    qsizetype knoten = 0; // nodes written so far

    void putU8(quint8 value) { out.append(static_cast<char>(value)); }
    void putU16(quint16 value) { putLittleEndian(value); }
    void putU32(quint32 value) { putLittleEndian(value); }
    void putI32(qint32 value) { putLittleEndian(value); }

    // Writes a header with size 0; endChunk fills the size in.
    qsizetype beginChunk(qint32 type)
    {
        // Returns the offset of the header's type field; endChunk finds the size field 4 bytes
        // after it.
        const qsizetype start = out.size();
        putI32(type);
        putI32(0);
        return start;
    }

    bool endChunk(qsizetype start)
    {
        // The size leaves out the 8-byte header. For example, a chunk begun at offset 100 with
        // nothing added ends with out at 108 and gets size 0.
        const qsizetype size = out.size() - start - HeaderSize;
        if (size > std::numeric_limits<qint32>::max()) {
            error = QStringLiteral("Ein Knoten ist zu groß für die Baumdatei.");
            return false;
        }
        qToLittleEndian<qint32>(static_cast<qint32>(size), out.data() + start + 4);
        return true;
    }

    bool writeNode(const TreeNode& node, int depth)
    {
        // Checked before anything of the node is written, against the same bound the reader
        // applies, so no file is produced that ReadTree would refuse for depth.
        if (depth > TreeMaxDepth) {
            error = QStringLiteral("Der Baum ist tiefer als %1 Ebenen und kann nicht gespeichert werden.")
                        .arg(TreeMaxDepth);
            return false;
        }
        if (++knoten > TreeMaxNodes) {
            error = QStringLiteral("Der Baum hat mehr als %1 Knoten und kann nicht gespeichert werden.").arg(TreeMaxNodes);
            return false;
        }
        // The node chunk encloses the base chunk, and the base chunk holds the children after its
        // body. The base chunk is therefore closed only after every child is written, and the user
        // and caption chunks follow it inside the node chunk.
        const qsizetype nodeStart = beginChunk(NodeChunk);
        const qsizetype baseStart = beginChunk(BaseChunk);
        putU32(static_cast<quint32>(node.children.size()));
        putU32(node.height);
        putU16(node.states);
        putU8(node.alignment);
        putU8(node.checkState);
        putU8(node.checkType);
        putU32(0); // reserved
        for (const TreeNode& child : node.children) {
            if (!writeNode(child, depth + 1)) {
                return false;
            }
        }
        if (!endChunk(baseStart)) {
            return false;
        }
        if (!node.record.isEmpty()) {
            const qsizetype userStart = beginChunk(UserChunk);
            out.append(node.record);
            if (!endChunk(userStart)) {
                return false;
            }
        }
        if (!node.caption.isEmpty()) {
            const qsizetype captionStart = beginChunk(CaptionChunk);
            // Written as raw UTF-16 units, two bytes each, with no terminator; the reader gets the
            // length from the chunk size.
            for (const QChar ch : node.caption) {
                putU16(ch.unicode());
            }
            if (!endChunk(captionStart)) {
                return false;
            }
        }
        return endChunk(nodeStart);
    }

private:
    template <typename T>
    void putLittleEndian(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        out.append(bytes, sizeof(T));
    }
};

// Every read checks the bytes left up to the end of the enclosing chunk first; the first error
// stops the whole read.
class Reader {
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    QString error;

    bool readFile(TreeNode& root)
    {
        // This length check keeps the six unchecked getU16 calls below inside the data.
        if (m_data.size() < SignatureSize) {
            error = QStringLiteral("Die Datei ist keine Baumdatei (zu kurz).");
            return false;
        }
        for (int i = 0; i < 6; ++i) {
            const quint16 unit = getU16();
            // A differing fourth unit is reported as an unknown version only when the other five
            // units all match; otherwise the file is reported as not a tree file at all.
            if (i == 3 && unit != StreamVersion && matchesSignatureApartFromVersion()) {
                error = QStringLiteral("Die Baumdatei hat die unbekannte Version %1.").arg(unit);
                return false;
            }
            if (unit != SignatureUnits[i]) {
                error = QStringLiteral("Die Datei ist keine Baumdatei.");
                return false;
            }
        }
        const qsizetype end = m_data.size();
        if (end - m_pos < 4) {
            return fail(QStringLiteral("Anzahl der Knoten fehlt"));
        }
        const quint32 count = getU32();
        // Each node takes at least MinNodeChunkSize (33) bytes, so 100 bytes left allow at most 3
        // nodes. This ties the reserve below to the file size rather than to the stored count.
        if (count > static_cast<quint64>((end - m_pos) / MinNodeChunkSize)) {
            return fail(QStringLiteral("%1 Knoten passen nicht in die Datei").arg(count));
        }
        root.children.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            if (!readNode(root, end, 1)) {
                return false;
            }
        }
        // Bytes after the last top-level node count as damage.
        if (m_pos != end) {
            return fail(QStringLiteral("Daten hinter dem letzten Knoten"));
        }
        return true;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    qsizetype m_knoten = 0; // nodes read so far

    bool fail(const QString& reason)
    {
        error = QStringLiteral("Die Baumdatei ist beschädigt: %1 (bei Byte %2).").arg(reason).arg(m_pos);
        return false;
    }

    bool matchesSignatureApartFromVersion() const
    {
        for (int i = 0; i < 6; ++i) {
            if (i != 3 && qFromLittleEndian<quint16>(m_data.data() + 2 * i) != SignatureUnits[i]) {
                return false;
            }
        }
        return true;
    }

    // The getters assume the caller has checked the bytes left.
    template <typename T>
    T get()
    {
        // No bounds check here: readFile, readHeader and readNode check the bytes left before each
        // group of reads.
        const T value = qFromLittleEndian<T>(m_data.data() + m_pos);
        m_pos += static_cast<qsizetype>(sizeof(T));
        return value;
    }
    quint8 getU8() { return get<quint8>(); }
    quint16 getU16() { return get<quint16>(); }
    quint32 getU32() { return get<quint32>(); }
    qint32 getI32() { return get<qint32>(); }

    // Reads a chunk header that must lie before `end`; `chunkEnd` becomes the end of its content.
    bool readHeader(qsizetype end, qint32& type, qsizetype& chunkEnd)
    {
        if (end - m_pos < HeaderSize) {
            return fail(QStringLiteral("Blockkopf abgeschnitten"));
        }
        type = getI32();
        const qint32 size = getI32();
        // Checked after the 8 header bytes are consumed. A size equal to the bytes left in the
        // enclosing chunk is accepted; a negative size is refused.
        if (size < 0 || size > end - m_pos) {
            return fail(QStringLiteral("Blockgröße %1 passt nicht in den umgebenden Block").arg(size));
        }
        chunkEnd = m_pos + size;
        return true;
    }

    bool readNode(TreeNode& parent, qsizetype end, int depth)
    {
        if (depth > TreeMaxDepth) {
            return fail(QStringLiteral("mehr als %1 Ebenen verschachtelt").arg(TreeMaxDepth));
        }
        qint32 type = 0;
        qsizetype nodeEnd = 0;
        if (!readHeader(end, type, nodeEnd)) {
            return false;
        }
        if (type != NodeChunk) {
            return fail(QStringLiteral("Knotenblock erwartet, Blocktyp %1 gefunden").arg(type));
        }
        qsizetype baseEnd = 0;
        if (!readHeader(nodeEnd, type, baseEnd)) {
            return false;
        }
        if (type != BaseChunk) {
            return fail(QStringLiteral("Basisblock erwartet, Blocktyp %1 gefunden").arg(type));
        }
        if (baseEnd - m_pos < BaseBodySize) {
            return fail(QStringLiteral("Basisblock zu kurz"));
        }

        // Counted before the node is added and across the whole file, matching Writer::knoten.
        if (++m_knoten > TreeMaxNodes) {
            return fail(QStringLiteral("mehr als %1 Knoten").arg(TreeMaxNodes));
        }
        TreeNode& node = parent.children.emplace_back();
        const quint32 childCount = getU32();
        node.height = getU32();
        node.states = getU16();
        node.alignment = getU8();
        node.checkState = getU8();
        node.checkType = getU8();
        getU32(); // reserved

        // The same bound as for the top-level count, now against the bytes left in the base chunk
        // after its body.
        if (childCount > static_cast<quint64>((baseEnd - m_pos) / MinNodeChunkSize)) {
            return fail(QStringLiteral("%1 Kindknoten passen nicht in den Basisblock").arg(childCount));
        }
        node.children.reserve(childCount);
        for (quint32 i = 0; i < childCount; ++i) {
            if (!readNode(node, baseEnd, depth + 1)) {
                return false;
            }
        }
        // The children must fill the base chunk exactly; spare bytes after the last child are
        // damage.
        if (m_pos != baseEnd) {
            return fail(QStringLiteral("Größe des Basisblocks passt nicht zu seinen Kindknoten"));
        }

        bool haveRecord = false;
        bool haveCaption = false;
        // User and caption chunks may come in either order, each at most once. readHeader refuses
        // any chunk that runs past nodeEnd, so the loop ends exactly at the end of the node chunk.
        while (m_pos < nodeEnd) {
            qsizetype chunkEnd = 0;
            if (!readHeader(nodeEnd, type, chunkEnd)) {
                return false;
            }
            const qsizetype size = chunkEnd - m_pos;
            switch (type) {
            case UserChunk:
                if (haveRecord) {
                    return fail(QStringLiteral("zweiter Datenblock im Knoten"));
                }
                haveRecord = true;
                // toByteArray makes an owned copy, so the record stays valid after the input view
                // is gone.
                node.record = m_data.sliced(m_pos, size).toByteArray();
                break;
            case CaptionChunk: {
                if (haveCaption) {
                    return fail(QStringLiteral("zweiter Beschriftungsblock im Knoten"));
                }
                // An odd size cannot hold whole UTF-16 units: size 7 is refused, while size 8
                // gives four characters.
                if (size % 2 != 0) {
                    return fail(QStringLiteral("Beschriftung mit ungerader Länge %1").arg(size));
                }
                haveCaption = true;
                QString caption(size / 2, Qt::Uninitialized);
                for (qsizetype i = 0; i < caption.size(); ++i) {
                    caption[i] = QChar(qFromLittleEndian<quint16>(m_data.data() + m_pos + 2 * i));
                }
                node.caption = caption;
                break;
            }
            case NodeChunk:
            case BaseChunk:
                return fail(QStringLiteral("Blocktyp %1 an falscher Stelle").arg(type));
            default:
                break; // unknown chunk of a later version: skipped by its size
            }
            m_pos = chunkEnd;
        }
        return true;
    }
};

} // namespace

TreeWriteResult WriteTree(const TreeNode& tree)
{
    Writer writer;
    for (const char16_t unit : SignatureUnits) {
        writer.putU16(unit);
    }
    writer.putU32(static_cast<quint32>(tree.children.size()));
    for (const TreeNode& node : tree.children) {
        if (!writer.writeNode(node, 1)) {
            // On failure the partly written bytes are dropped and only the error is returned.
            return {{}, writer.error};
        }
    }
    return {std::move(writer.out), {}};
}

TreeReadResult ReadTree(QByteArrayView stream)
{
    Reader reader(stream);
    TreeReadResult result;
    if (!reader.readFile(result.tree)) {
        // A partly read tree is discarded, so a failed read returns an empty tree.
        return {{}, reader.error};
    }
    return result;
}

TreeReadResult ReadTreeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(path)};
    }
    const QByteArray bytes = file.readAll();
    // The device error is checked after readAll, so a read failure is reported instead of parsing
    // whatever bytes came back.
    if (file.error() != QFileDevice::NoError) {
        return {{}, QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path)};
    }
    TreeReadResult result = ReadTree(bytes);
    if (!result.ok()) {
        // On failure the path goes on a line of its own before the reader's message.
        result.error = QStringLiteral("%1\n%2").arg(path, result.error);
    }
    return result;
}

QString WriteTreeFile(const QString& path, const TreeNode& tree)
{
    const TreeWriteResult written = WriteTree(tree);
    if (!written.ok()) {
        return written.error;
    }
    QSaveFile file(path);
    // commit replaces the target only after every byte has been written. If open, write or commit
    // fails, the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(written.bytes) != written.bytes.size() || !file.commit()) {
        return QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(path);
    }
    return {};
}
