/*
 * Checks the routing rule IsForDriver against a table of drivers and the types each serves, and
 * also checks S88 module numbering and symbol-table loading. Each driver entry holds its served
 * types and how it tests the type on a power-off. serves() is the reference that the expected
 * results are computed from. An active type of 0 routes none of the typed messages to any driver.
 */
#include "drivers/DriverContract.h"
#include "drivers/SymbolTables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Driver {
    const char* name;
    DriverTypes types;
};

// Types 1 to 9 each belong to exactly one driver; IB1 and LocoNet serve two types each.
const Driver kDrivers[] = {
    {"IB1", {{1, 2}, PowerOffTest::ZentraleTyp}}, {"LocoNet", {{3, 4}, PowerOffTest::ZentraleTyp}},
    {"CS1", {{5}, PowerOffTest::ZentraleTyp}},    {"CS2", {{6}, PowerOffTest::WParam}},
    {"ECoS1", {{7}, PowerOffTest::WParam}},       {"ECoS2", {{8}, PowerOffTest::WParam}},
    {"Z21", {{9}, PowerOffTest::WParam}},
};

bool serves(const Driver& d, int type)
{
    return std::find(d.types.types.begin(), d.types.types.end(), type) != d.types.types.end();
}
} // namespace

TEST(DriverContract, EachMessageReachesExactlyTheDriverOfTheActiveType)
{
    // Every active type from 0 to 9 is tried against every message and driver. A message must
    // reach a driver only when that driver serves the active type.
    for (int active = 0; active <= 9; ++active) {
        // Messages as their senders build them with the active type.
        const CoreMessage messages[] = {
            {Msg::WM_VERBINDEN, active, 0},
            {Msg::WM_TRENNEN, active, 0},
            {Msg::WM_POWERON_SENDEN, active, 0},
            {Msg::WM_POWEROFF_SENDEN, active, 0},
            {Msg::WM_SHOWPROTOKOL, active, 0},
            {Msg::WM_OPEN_LOKLISTE, active, "Anlage"},
            {Msg::WM_OPEN_MAGNETARTLISTE, "Anlage", active},
            {Msg::WM_OPEN_MAGNETARTLISTE, 1, active},
            {Msg::WM_OPEN_S88_MAX, 96, active},
            {Msg::WM_S88_ANZ_ABFRAGE, 0, active},
            {Msg::WM_LOK_DATEN_VERGLEICHEN, 0, active},
            {Msg::WM_MAGVERGLEICHEN, active, 0},
            {Msg::WM_MAG, 12, 1},
            {Msg::WM_LOKSPEED, "1002", 50},
            {Msg::WM_LOKFUNK, 3, 0x00030001},
            {Msg::WM_SYSTEM_IP_PORT, "192.168.1.100", 15471},
        };
        // Some messages carry the type in w, some in l and some not at all. All of them must still
        // follow the active type.
        for (const CoreMessage& m : messages) {
            for (const Driver& d : kDrivers) {
                EXPECT_EQ(IsForDriver(m, d.types, active), active != 0 && serves(d, active))
                    << d.name << " " << ToString(m).toStdString() << " active " << active;
            }
        }
    }
}

TEST(DriverContract, EditorPowerOffReachesOnlyDriversThatTestTheActiveType)
{
    // A power-off from the editor carries 0 instead of a type. Only drivers that serve the active
    // type and test ZentraleTyp take it, so CS2, both ECoS drivers and Z21 never do.
    const CoreMessage fromEditor{Msg::WM_POWEROFF_SENDEN, 0, 0};
    for (int active = 1; active <= 9; ++active) {
        for (const Driver& d : kDrivers) {
            const bool expected = serves(d, active) && d.types.powerOff == PowerOffTest::ZentraleTyp;
            EXPECT_EQ(IsForDriver(fromEditor, d.types, active), expected) << d.name << " active " << active;
        }
    }
}

TEST(DriverContract, DebugAndLinkLossReachEveryDriverAndAnotherTypeNobody)
{
    for (const Driver& d : kDrivers) {
        // WM_DEBUG and WM_GETRENNT reach every driver whatever the active type, even 0.
        EXPECT_TRUE(IsForDriver({Msg::WM_DEBUG, 1, 0}, d.types, 8)) << d.name;
        EXPECT_TRUE(IsForDriver({Msg::WM_GETRENNT, 0, 0}, d.types, 0)) << d.name;
        // A message with another type than the active one still goes by its parameter.
        EXPECT_EQ(IsForDriver({Msg::WM_VERBINDEN, 7, 0}, d.types, 8), serves(d, 7)) << d.name;
    }
}

TEST(DriverContract, FeedbackModuleCoversItsSixteenContacts)
{
    // Module 2 covers contacts (2 - 1) * 16 + 1 = 17 through 32.
    const S88Record second = S88ModulFuerNummer(2, "S88 ");
    EXPECT_EQ(second.Kontakte.front(), 17);
    EXPECT_EQ(second.Kontakte.back(), 32);
}

TEST(SymbolTables, ShippedTablesHaveTheirLayoutAndMissingFilesLeaveThemEmpty)
{
    // The ECoS 1 reads its own pair of files; both pairs are shipped.
    for (const char* suffix : {"cs1", "EC1"}) {
        // Both suffixes must load 81 models and 35 functions from files under the source tree.
        const SymbolTables shipped = SymbolTables::load(TRASSOLIN_SOURCE_DIR "/", QString::fromLatin1(suffix));
        ASSERT_EQ(shipped.LokModelle.size(), 81u) << suffix;
        EXPECT_EQ(shipped.LokModelle.front().Name, QStringLiteral("Symbol"));
        ASSERT_EQ(shipped.LokFunktionen.size(), 35u) << suffix;
        for (const LOKFUNKTIONRecord& f : shipped.LokFunktionen) {
            EXPECT_EQ(f.Code.size(), 4);
            EXPECT_FALSE(f.Text.isEmpty());
        }
        EXPECT_EQ(shipped.LokFunktionen.front().Text, QStringLiteral("Licht"));
    }

    // An empty temporary directory holds no table files, so both lists come back empty.
    QTemporaryDir empty;
    const SymbolTables none = SymbolTables::load(empty.path() + "/");
    EXPECT_TRUE(none.LokModelle.empty());
    EXPECT_TRUE(none.LokFunktionen.empty());
}
