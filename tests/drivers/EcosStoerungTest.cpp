// The sign-on over the fake link with the disturbances of EcosStoerungen.h in the station's
// replies: the values are read right, or the sign-on fails with its message and keeps nothing.
#include "drivers/EcosAntworten.h"
#include "drivers/EcosFixture.h"
#include "drivers/EcosStoerungen.h"
#include "drivers/ecos/EcosListen.h"

#include <gtest/gtest.h>

#include <QFile>

// Each row of EcosStoerungen() gets a fresh fixture that signs on with the normal replies, except
// that the row's command is answered with the row's bytes spliced in at the row's place.
TEST(EcosStoerung, DisturbedSignOnReadsRightOrFailsAndKeepsNothing)
{
    for (const EcosStoerung& row : EcosStoerungen()) {
        EcosFixture f;
        // 48 differs from the 32 that a complete sign-on takes from the modules, so the failing
        // rows can show the setting was left alone.
        f.programm.settings.GleiskontaktAnzahl = 48;
        std::map<QString, QByteArray> replies = EcosAntworten();
        // at() requires the row's command to be one of EcosAntworten's keys; the disturbed reply
        // replaces the normal one under the same key.
        replies[QString::fromLatin1(row.befehl)] = MitStoerung(replies.at(QString::fromLatin1(row.befehl)), row);
        // Taken before the sign-on, so the command limit checked at the end grows with the whole
        // sign-on's duration.
        const qint64 start = f.scheduler.now();
        f.anmelden(replies);
        const QString loks = f.programm.projectFolder() + QStringLiteral("EC2Loks.lda");
        const QString mags = f.programm.projectFolder() + QStringLiteral("EC2MagnetArt.ma2");
        // An empty message means the disturbance must be tolerated and every value read as without
        // it.
        if (row.meldung.isEmpty()) {
            EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Betrieb) << row.name;
            EXPECT_TRUE(f.dialogs.informations.isEmpty()) << row.name;
            ErwarteRichtigGelesen(*f.driver, f.recorder, row.name);
            EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 32) << row.name;
            EXPECT_EQ(LokListeLesen(loks).loks.size(), 2u) << row.name;
            EXPECT_EQ(MagListeLesen(mags).mags.size(), 2u) << row.name;
        } else {
            // Failure: exactly the row's message is shown, and no setting, list file or locomotive
            // row survives.
            EXPECT_EQ(f.dialogs.informations, QStringList({row.meldung})) << row.name;
            EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Getrennt) << row.name;
            EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 48) << row.name;
            EXPECT_TRUE(f.programm.settings.S88Module.empty()) << row.name;
            EXPECT_FALSE(QFile::exists(loks)) << row.name;
            EXPECT_FALSE(QFile::exists(mags)) << row.name;
            EXPECT_TRUE(f.driver->loks().empty()) << row.name;
        }
        // Checked for both outcomes: each command may appear at most 2 + duration /
        // ReaktionSperrMs times.
        ErwarteBegrenzt(f.sent(), f.scheduler.now() - start, row.name);
    }
}
