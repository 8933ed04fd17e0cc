// What differs between the three command stations the ECoS driver serves: ESU ECoS 2 (type 8),
// ESU ECoS 1 (type 7) and Märklin Central Station 1 (type 5). One implementation; the
// differences of the three are this data.
#pragma once

#include "drivers/DriverContract.h"

#include <QString>

struct EcosVariante {
    int typ = 8;
    QString konstante;       // "WM_EC2_PROTOKOL", put into the receive queue when connecting
    QString dateiPrefix;     // "EC2": EC2Loks.lda, EC2MagnetArt.ma2
    QString symbolSuffix;    // symbol-table files: "cs1" or "EC1"
    bool zeilenVerbinden = true;          // join a locomotive line split over two
    bool funktionsTexteLeer = true;       // new rows: empty descriptions, else "F1".."F16"
    bool modulPositionAusTabelle = true;  // feedback event -> place of the id in the module table,
                                          // else id - 99 ("<EVENT 1xx") / id - 199 (detectors)
    bool detektorEvents = true;           // events of detector modules 200..299 are handled
    bool modulAuswertungSetztKontakte = true; // module evaluation sets GleiskontaktAnzahl and saves
    bool attributeErweitert = true;       // handles WM_LOCODESC, WM_LOCOFUNCDESC, WM_LOCOFUNCEXIST
    bool magnetartikelImmerLadenStart = true;
    bool schritteImZentraleLog = true;    // registration steps also go to the main window's log box
    bool idMitLAlsNull = false;           // train view shows an ECoS id beginning with "L" as "0000"
    QString editorText;                   // "EC2 : " before the accessory name in the editor's picker
    PowerOffTest powerOff = PowerOffTest::WParam;

    static EcosVariante EC2();
    static EcosVariante EC1();
    static EcosVariante CS1();

    // The display name of the type ("ESU 50210 ECoS 2").
    QString name() const;
    // The scheduler name of one of the driver's timers; each variant has its own.
    QString zeitgeber(const char* name) const;
};
