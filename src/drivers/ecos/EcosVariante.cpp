/*
 * Builds the settings of the three variants; any field not set here keeps the struct's default.
 * EC2 keeps every default flag, EC1 switches seven of them off, and CS1 builds on EC1.
 */
#include "drivers/ecos/EcosVariante.h"

#include "settings/ZentraleNamen.h"

EcosVariante EcosVariante::EC2()
{
    EcosVariante v;
    v.typ = 8;
    v.konstante = QStringLiteral("WM_EC2_PROTOKOL");
    v.dateiPrefix = QStringLiteral("EC2");
    v.symbolSuffix = QStringLiteral("cs1");
    v.editorText = QStringLiteral("EC2 : ");
    return v;
}

EcosVariante EcosVariante::EC1()
{
    EcosVariante v;
    v.typ = 7;
    v.konstante = QStringLiteral("WM_EC1_PROTOKOL");
    v.dateiPrefix = QStringLiteral("EC1");
    v.symbolSuffix = QStringLiteral("EC1");
    v.zeilenVerbinden = false;
    v.funktionsTexteLeer = false;
    v.modulPositionAusTabelle = false;
    v.modulAuswertungSetztKontakte = false;
    v.attributeErweitert = false;
    v.magnetartikelImmerLadenStart = false;
    v.schritteImZentraleLog = false;
    v.editorText = QStringLiteral("EC1 : ");
    return v;
}

EcosVariante EcosVariante::CS1()
{
    // CS1 starts from EC1, so it shares every EC1 setting except those set below.
    EcosVariante v = EC1();
    v.typ = 5;
    v.konstante = QStringLiteral("WM_CS1_PROTOKOL");
    v.dateiPrefix = QStringLiteral("CS1");
    v.symbolSuffix = QStringLiteral("cs1");
    v.detektorEvents = false;
    v.idMitLAlsNull = true;
    v.editorText = QStringLiteral("CS1 : ");
    v.powerOff = PowerOffTest::ZentraleTyp;
    return v;
}

QString EcosVariante::name() const
{
    return ZentraleName(typ);
}

QString EcosVariante::zeitgeber(const char* name) const
{
    // Example: prefix "EC2" and name "reader" give "TProtokolEC2.reader", so the three variants'
    // timers have distinct names.
    return QStringLiteral("TProtokol%1.%2").arg(dateiPrefix, QLatin1String(name));
}
