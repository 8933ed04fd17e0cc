/*
 * Tests the tree container format and the record fields stored in its nodes. WriteTree turns a
 * TreeNode hierarchy into bytes and ReadTree parses them back. The tests compare written bytes
 * against hand-computed ones and round-trip a larger tree. They also require every kind of damaged
 * input to fail the whole read with a message and an empty tree. Depth and node count are bounded
 * equally in writer and reader, and WriteTreeFile keeps an existing file when writing fails.
 * RecordWriter and RecordReader are checked against the byte layout of single fields.
 */
#include "core/TreeContainer.h"
#include "core/TreeRecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

namespace {

QByteArray Bytes(std::initializer_list<quint8> values)
{
    QByteArray bytes;
    for (const quint8 v : values) {
        bytes.append(static_cast<char>(v));
    }
    return bytes;
}

// Gives the value as four bytes, lowest byte first, the order the container's counts and sizes
// take here.
QByteArray Int32(qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return QByteArray(bytes, 4);
}

// Overwrites the four bytes at offset with value, lowest byte first. bytes is taken by value, so
// the caller's array stays unchanged. For example, Patched(ParentChildBytes, 20, 81) turns the
// node size of the top-level node from 80 into 81.
QByteArray Patched(QByteArray bytes, qsizetype offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
    return bytes;
}

// Its first 12 bytes are the signature that ChainFile reuses; the zero count makes a tree with no
// nodes.
const QByteArray EmptyTreeBytes = Bytes({
    0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x02, 0x00, 0x20, 0x00, 0x46, 0x20, // signature
    0x00, 0x00, 0x00, 0x00,                                                 // no top-level nodes
});

// A checked parent with the record 07 00 00 00 and the caption "A", and one empty child.
const QByteArray ParentChildBytes = Bytes({
    0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x02, 0x00, 0x20, 0x00, 0x46, 0x20, // 0: signature
    0x01, 0x00, 0x00, 0x00,                                                 // 12: one top-level node
    0x01, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00,                         // 16: node, 80 bytes
    0x02, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00,                         // 24: base, 17 + 33 bytes
    0x01, 0x00, 0x00, 0x00,                                                 // 32: one child
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                               // height, states, alignment
    0x02, 0x00,                                                             // 43: checked, check type
    0x00, 0x00, 0x00, 0x00,                                                 // reserved
    0x01, 0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00,                         // 49: child node, 25 bytes
    0x02, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,                         // 57: base, 17 bytes
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                   // 65: no children ...
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         //     ... unchecked
    0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,                         // 82: user chunk, 4 bytes
    0x07, 0x00, 0x00, 0x00,                                                 // 90: the record
    0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                         // 94: caption, 2 bytes
    0x41, 0x00,                                                             // 102: "A"
});

// The tree ParentChildBytes holds. The root carries no fields of its own and only holds the
// top-level nodes.
TreeNode ParentChildTree()
{
    TreeNode root;
    TreeNode& parent = root.children.emplace_back();
    parent.setChecked(true);
    parent.caption = QStringLiteral("A");
    parent.record = Bytes({0x07, 0x00, 0x00, 0x00});
    parent.children.emplace_back();
    return root;
}

// A file with one chain of nested nodes, `depth` levels deep, built without the writer.
QByteArray ChainFile(int depth)
{
    QByteArray chain;
    // The chain is built from the innermost level outward: the deepest node has no children, and
    // each outer node wraps the chain built so far. Every node is a type 1 chunk around a type 2
    // base chunk. The base body is the child count, 13 zero bytes for the remaining base fields
    // and the children. At depth 1 the base takes 4 + 13 = 17 bytes and the node 8 + 17 = 25, as
    // the child in ParentChildBytes does.
    for (int level = depth; level >= 1; --level) {
        const qint32 childCount = chain.isEmpty() ? 0 : 1;
        const QByteArray base = Int32(childCount) + QByteArray(13, '\0') + chain;
        chain = Int32(1) + Int32(qint32(8 + base.size())) + Int32(2) + Int32(qint32(base.size())) + base;
    }
    // The signature, a top-level count of one, then the outermost node.
    return EmptyTreeBytes.left(12) + Int32(1) + chain;
}

// The same shape as ChainFile(depth) builds: depth nested nodes below the root, each an only
// child.
TreeNode Chain(int depth)
{
    TreeNode root;
    TreeNode* node = &root;
    for (int level = 0; level < depth; ++level) {
        node = &node->children.emplace_back();
    }
    return root;
}

} // namespace

TEST(TreeContainer, WritesTheHandComputedBytesAndReadsThemBack)
{
    struct Row {
        const char* name;
        TreeNode tree;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty tree", TreeNode{}, EmptyTreeBytes},
        {"parent with child", ParentChildTree(), ParentChildBytes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row checks both directions. The writer must produce exactly the expected bytes,
        // compared as hex so a mismatch shows where. The reader must give back an equal tree.
        const TreeWriteResult written = WriteTree(row.tree);
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        EXPECT_EQ(written.bytes.toHex(' '), row.bytes.toHex(' '));

        const TreeReadResult read = ReadTree(row.bytes);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.tree, row.tree);
    }

    // The child has neither user chunk nor caption chunk and reads as a node without record.
    const TreeReadResult read = ReadTree(ParentChildBytes);
    ASSERT_EQ(read.tree.children.size(), 1u);
    const TreeNode& parent = read.tree.children[0];
    EXPECT_TRUE(parent.checked());
    EXPECT_EQ(parent.caption, QStringLiteral("A"));
    EXPECT_EQ(parent.record, Bytes({0x07, 0x00, 0x00, 0x00}));
    ASSERT_EQ(parent.children.size(), 1u);
    EXPECT_FALSE(parent.children[0].checked());
    EXPECT_TRUE(parent.children[0].record.isEmpty());
    EXPECT_TRUE(parent.children[0].caption.isEmpty());

    // The golden file the tool is checked with holds the same bytes.
    QFile golden(QStringLiteral(TRASSOLIN_TEST_DATA "/tree/ParentChild.tree"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(golden.readAll(), ParentChildBytes);
}

TEST(TreeContainer, ThreeLevelTreeRoundTripsWithCheckStatesRecordsCaptionsAndViewState)
{
    TreeNode root;
    // Program p gets p + 1 tasks and task t gets t leaves, which yields three levels with varying
    // child counts, check states and records of different lengths.
    for (int p = 0; p < 3; ++p) {
        TreeNode& program = root.children.emplace_back();
        program.caption = QStringLiteral("Programm %1").arg(p + 1);
        program.setChecked(p == 1);
        program.record = Int32(p);
        for (int t = 0; t < p + 1; ++t) {
            TreeNode& task = program.children.emplace_back();
            // The caption mixes non-Latin letters with a character outside the Basic Multilingual
            // Plane, which takes two UTF-16 units.
            task.caption = t == 0 ? QStringLiteral("Größe Ω 電車 \U0001F682") : QString();
            task.setChecked(t % 2 == 0);
            task.height = 18 + t;
            task.states = 0x8001;
            task.alignment = 3;
            task.checkType = 1;
            for (int l = 0; l < t; ++l) {
                TreeNode& leaf = task.children.emplace_back();
                // Leaf l holds l + 1 bytes of 0xA0 + l, so the second leaf reads A1 A1.
                leaf.record = QByteArray(l + 1, static_cast<char>(0xA0 + l));
                leaf.checkState = 1; // a value besides 0 and 2 survives unchanged
            }
        }
    }

    const TreeWriteResult written = WriteTree(root);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    const TreeReadResult read = ReadTree(written.bytes);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // The whole tree must compare equal, including height, states, alignment and check type.
    EXPECT_EQ(read.tree, root);

    ASSERT_EQ(read.tree.children.size(), 3u);
    const TreeNode& third = read.tree.children[2];
    ASSERT_EQ(third.children.size(), 3u);
    EXPECT_EQ(third.children[0].caption, QStringLiteral("Größe Ω 電車 \U0001F682"));
    ASSERT_EQ(third.children[2].children.size(), 2u);
    EXPECT_EQ(third.children[2].children[1].record, QByteArray("\xA1\xA1"));
    EXPECT_TRUE(read.tree.children[1].checked());
    EXPECT_FALSE(read.tree.children[2].checked());
}

TEST(TreeContainer, DamagedFilesFailTheWholeRead)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* errorPart;
    };
    // Byte 6 set to 3 gives an unknown stream version; byte 0 changed breaks the signature.
    QByteArray badVersion = ParentChildBytes;
    badVersion[6] = 3;
    QByteArray badSignature = ParentChildBytes;
    badSignature[0] = 0x46;
    // The caption chunk cut to one byte, node size adjusted: a caption must be whole UTF-16 units.
    const QByteArray oddCaption = Patched(Patched(ParentChildBytes.left(103), 20, 79), 98, 1);

    // Each row damages one field and names a part the error message must contain. The offsets
    // follow the annotations above: 12 top-level count, 20 node size, 28 base size, 32 child
    // count, 61 the child's base size, 86 user chunk size, 94 caption chunk type. A count of -1
    // must be reported as 4294967295, so counts are read as unsigned 32-bit values. A top-level
    // count of 0 leaves the whole node as trailing bytes.
    const Row rows[] = {
        {"bad signature", badSignature, "keine Baumdatei"},
        {"unknown stream version", badVersion, "Version 3"},
        {"shorter than the signature", ParentChildBytes.left(11), "keine Baumdatei"},
        {"top-level count missing", ParentChildBytes.left(12), "beschädigt"},
        {"top-level count too large", Patched(ParentChildBytes, 12, 2), "beschädigt"},
        {"top-level count huge", Patched(ParentChildBytes, 12, -1), "4294967295 Knoten"},
        {"top-level count too small", Patched(ParentChildBytes, 12, 0), "hinter"},
        {"node size past the end", Patched(ParentChildBytes, 20, 81), "beschädigt"},
        {"node size huge", Patched(ParentChildBytes, 20, 0x7FFFFFFF), "beschädigt"},
        {"node size negative", Patched(ParentChildBytes, 20, -8), "beschädigt"},
        {"first chunk not a node", Patched(ParentChildBytes, 16, 4), "Knotenblock erwartet"},
        {"node without base chunk", Patched(ParentChildBytes, 24, 4), "Basisblock erwartet"},
        {"base chunk too small for its child", Patched(ParentChildBytes, 28, 49), "beschädigt"},
        {"base chunk larger than its child", Patched(ParentChildBytes, 28, 51), "Basisblocks"},
        {"base chunk shorter than its body", Patched(ParentChildBytes, 61, 16), "Basisblock zu kurz"},
        {"child count too large", Patched(ParentChildBytes, 32, 2), "beschädigt"},
        {"child count huge", Patched(ParentChildBytes, 32, -1), "4294967295 Kindknoten"},
        {"child count too small", Patched(ParentChildBytes, 32, 0), "Basisblocks"},
        {"user chunk size past the node", Patched(ParentChildBytes, 86, 15), "beschädigt"},
        {"user chunk size negative", Patched(ParentChildBytes, 86, -1), "beschädigt"},
        {"caption of odd length", oddCaption, "ungerade"},
        {"node chunk inside a node's tail", Patched(ParentChildBytes, 94, 1), "falscher Stelle"},
        {"trailing byte", ParentChildBytes + QByteArray(1, '\0'), "hinter"},
        {"nested deeper than the bound", ChainFile(TreeMaxDepth + 1), "Ebenen"},
    };
    // A failed read must hand back no nodes at all, not the nodes read before the damage.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TreeReadResult read = ReadTree(row.bytes);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.tree.children.empty());
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(row.errorPart))) << read.error.toStdString();
    }

    // Every truncation of the valid file, from empty to one byte short, must fail rather than read
    // as a smaller tree.
    for (qsizetype length = 0; length < ParentChildBytes.size(); ++length) {
        SCOPED_TRACE(length);
        const TreeReadResult read = ReadTree(ParentChildBytes.left(length));
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.tree.children.empty());
    }
}

TEST(TreeContainer, UnknownChunksAreSkippedAndTheDepthBoundIsExact)
{
    // A chunk of type 9 with three bytes between the user chunk and the caption chunk.
    const QByteArray unknown = Int32(9) + Int32(3) + Bytes({0xEE, 0xEE, 0xEE});
    // The node size grows by the unknown chunk's 8 header bytes plus 3 body bytes, from 80 to 91.
    // The chunk goes in just before the caption chunk.
    const QByteArray withUnknown = Patched(ParentChildBytes.left(94), 20, 80 + 11) + unknown + ParentChildBytes.mid(94);
    const TreeReadResult read = ReadTree(withUnknown);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.tree, ParentChildTree());

    // Exactly TreeMaxDepth levels read and write back to the same bytes. One level more is refused
    // by both the reader and the writer.
    const TreeReadResult deepest = ReadTree(ChainFile(TreeMaxDepth));
    ASSERT_TRUE(deepest.ok()) << deepest.error.toStdString();
    EXPECT_EQ(deepest.tree, Chain(TreeMaxDepth));
    EXPECT_EQ(WriteTree(deepest.tree).bytes, ChainFile(TreeMaxDepth));

    // The writer refuses what its reader would refuse.
    const TreeWriteResult tooDeep = WriteTree(Chain(TreeMaxDepth + 1));
    EXPECT_FALSE(tooDeep.ok());
    EXPECT_TRUE(tooDeep.bytes.isEmpty());
}

// A file of more nodes than a layout's database ever holds is refused at once, not read for
// minutes into gigabytes; the writer refuses such a tree too.
TEST(TreeContainer, TheNodeBoundIsExact)
{
    // TreeMaxNodes empty top-level nodes are the largest flat tree accepted.
    TreeNode flach;
    flach.children.resize(static_cast<size_t>(TreeMaxNodes));
    const TreeWriteResult grenze = WriteTree(flach);
    ASSERT_TRUE(grenze.ok()) << grenze.error.toStdString();
    const TreeReadResult gelesen = ReadTree(grenze.bytes);
    ASSERT_TRUE(gelesen.ok()) << gelesen.error.toStdString();
    EXPECT_EQ(gelesen.tree.children.size(), static_cast<size_t>(TreeMaxNodes));

    // The same file with one node more: the count (after the 12 bytes of the signature) goes up
    // by one and a copy of a node follows.
    QByteArray zuViele = grenze.bytes;
    qToLittleEndian<quint32>(static_cast<quint32>(TreeMaxNodes + 1), zuViele.data() + 12);
    // All nodes are empty and of equal size, so the bytes after the 16-byte header divided by
    // TreeMaxNodes give exactly one node to append.
    zuViele += grenze.bytes.mid(16, (grenze.bytes.size() - 16) / TreeMaxNodes);
    const TreeReadResult abgelehnt = ReadTree(zuViele);
    EXPECT_FALSE(abgelehnt.ok());
    EXPECT_TRUE(abgelehnt.error.contains(QStringLiteral("mehr als 100000 Knoten"))) << abgelehnt.error.toStdString();
    EXPECT_TRUE(abgelehnt.tree.children.empty());

    // One node over the bound makes the writer fail as well.
    flach.children.emplace_back();
    EXPECT_FALSE(WriteTree(flach).ok());
}

TEST(TreeContainer, FilesAreWrittenWholeAndAFailedReadLeavesThemAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Test.Ab4"));

    // WriteTreeFile returns an empty string on success and an error text otherwise.
    ASSERT_EQ(WriteTreeFile(path, ParentChildTree()), QString());
    const TreeReadResult read = ReadTreeFile(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.tree, ParentChildTree());

    // A tree that cannot be written leaves the old file as it was.
    EXPECT_NE(WriteTreeFile(path, Chain(TreeMaxDepth + 1)), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ParentChildBytes);
    file.close();

    // A file cut to 60 bytes must fail with a message naming its path. Reading it must leave its
    // bytes as they were.
    const QString damagedPath = dir.filePath(QStringLiteral("Damaged.Ab4"));
    const QByteArray damaged = ParentChildBytes.left(60);
    QFile damagedFile(damagedPath);
    ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(damagedFile.write(damaged), damaged.size());
    damagedFile.close();
    const TreeReadResult failed = ReadTreeFile(damagedPath);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error.contains(damagedPath)) << failed.error.toStdString();
    ASSERT_TRUE(damagedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(damagedFile.readAll(), damaged);

    // A missing file fails too, and the message names the file.
    const TreeReadResult missing = ReadTreeFile(dir.filePath(QStringLiteral("Fehlt.Ab4")));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("Fehlt.Ab4"))) << missing.error.toStdString();
}

TEST(TreeRecord, FieldsRoundTripWithTheirByteLayout)
{
    const QString wide = QStringLiteral("Лок 電車 \U0001F682");
    // Fields are stored back to back with nothing between them. Integers take four bytes lowest
    // first. Text takes a 32-bit byte count followed by Windows-1252 bytes, and wide text takes a
    // 32-bit count of UTF-16 units followed by the units.
    RecordWriter writer;
    writer.writeInt32(std::numeric_limits<qint32>::min());
    writer.writeInt32(-1);
    writer.writeByte(0xFF);
    writer.writeText(QStringLiteral("Größe"));
    writer.writeText(QString());
    writer.writeWideText(wide);
    writer.writeWideText(QStringLiteral("Ω"));
    writer.writeText(QStringLiteral("€ Ω")); // Ω has no byte in the code page
    ASSERT_TRUE(writer.ok());

    const QByteArray expectedStart = Bytes({
        0x00, 0x00, 0x00, 0x80,                               // int32 minimum
        0xFF, 0xFF, 0xFF, 0xFF,                               // -1
        0xFF,                                                 // byte
        0x05, 0x00, 0x00, 0x00, 0x47, 0x72, 0xF6, 0xDF, 0x65, // "Größe" in Windows-1252
        0x00, 0x00, 0x00, 0x00,                               // empty text
        0x09, 0x00, 0x00, 0x00,                               // nine UTF-16 units follow
    });
    const QByteArray expectedEnd = Bytes({
        0x01, 0x00, 0x00, 0x00, 0xA9, 0x03,       // "Ω" as one UTF-16 unit
        0x03, 0x00, 0x00, 0x00, 0x80, 0x20, 0x3F, // "€ ?"
    });
    EXPECT_EQ(writer.bytes().left(expectedStart.size()).toHex(' '), expectedStart.toHex(' '));
    // The middle wide text takes 18 bytes: nine UTF-16 units of two bytes each, with the final
    // character taking two units.
    EXPECT_EQ(writer.bytes().size(), expectedStart.size() + 18 + expectedEnd.size());
    EXPECT_EQ(writer.bytes().right(expectedEnd.size()).toHex(' '), expectedEnd.toHex(' '));

    RecordReader reader(writer.bytes());
    EXPECT_EQ(reader.readInt32(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(reader.readInt32(), -1);
    EXPECT_EQ(reader.readByte(), 0xFF);
    EXPECT_EQ(reader.readText(), QStringLiteral("Größe"));
    EXPECT_EQ(reader.readText(), QString());
    EXPECT_EQ(reader.readWideText(), wide);
    EXPECT_EQ(reader.readWideText(), QStringLiteral("Ω"));
    // The character written as '?' reads back as '?', so such text does not round-trip.
    EXPECT_EQ(reader.readText(), QStringLiteral("€ ?"));
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.atEnd());
}

TEST(TreeRecord, ReaderFailsCleanlyOnShortOrBadFields)
{
    using Read = std::function<void(RecordReader&)>;
    struct Row {
        const char* name;
        QByteArray bytes;
        Read read;
    };
    const Read int32 = [](RecordReader& r) { EXPECT_EQ(r.readInt32(), 0); };
    const Read byte = [](RecordReader& r) { EXPECT_EQ(r.readByte(), 0); };
    const Read text = [](RecordReader& r) { EXPECT_EQ(r.readText(), QString()); };
    const Read wideText = [](RecordReader& r) { EXPECT_EQ(r.readWideText(), QString()); };
    // Each row gives too few or contradictory bytes for one field: a length longer than the rest,
    // a negative count, or half a UTF-16 unit. The field must read as 0 or empty and leave the
    // reader not ok.
    const Row rows[] = {
        {"int32 over three bytes", Bytes({1, 2, 3}), int32},
        {"byte over nothing", QByteArray(), byte},
        {"text longer than the rest", Int32(5) + "Gr\xF6\xDF", text},
        {"text with negative length", Int32(-1) + "abc", text},
        {"text without its length", Bytes({5, 0}), text},
        {"wide text with half a unit", Int32(2) + Bytes({0x41, 0x00, 0x42}), wideText},
        {"wide text with a huge count", Int32(0x7FFFFFFF) + Bytes({0x41, 0x00}), wideText},
        {"wide text with negative count", Int32(-2) + Bytes({0x41, 0x00}), wideText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordReader reader(row.bytes);
        row.read(reader);
        EXPECT_FALSE(reader.ok());
        // The failure sticks: later fields read as empty even where bytes would be left.
        EXPECT_EQ(reader.readByte(), 0);
        EXPECT_FALSE(reader.ok());
    }
}
