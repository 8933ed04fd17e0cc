/*
 * Provides the scaffold shared by the probes. ProbeMit creates a ProbeRahmen, reads the project's
 * settings into a Programm that sits over a temporary folder, and calls the probe function only
 * when that read succeeded. The probe function drives a nested event loop through Laufen,
 * FristStarten and Abbrechen. The deadline timer exists only while Laufen runs; FristStarten may
 * come before or during that call, and fristStart_ connects the two.
 */
#include "Probe.h"

#include "EcosProbe.h"
#include "settings/ProjectSettingsFile.h"
#include "settings/Programm.h"
#include "settings/ZentraleNamen.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

ProbeRahmen::ProbeRahmen(int timeScale, int timeoutMs) : scheduler(timeScale), timeScale(timeScale), timeoutMs(timeoutMs)
{
}

ProbeRahmen::~ProbeRahmen() = default;

QString ProbeRahmen::ProjektLesen(const QString& projectFolder)
{
    const QFileInfo folder(projectFolder);
    const QString name = folder.fileName();
    // For the folder "/x/Demo" this gives "/x/Demo/Demo.pro".
    const QString pro = folder.absoluteFilePath() + u'/' + name + QStringLiteral(".pro");
    if (!folder.isDir() || !QFileInfo::exists(pro)) {
        return QStringLiteral("Keine Projektdatei ") + pro;
    }
    if (!scratch_.isValid()) {
        return QStringLiteral("Kein temporärer Ordner");
    }
    // The Programm's folder is the temporary directory, so files the driver writes land there and
    // not in the project.
    programm = std::make_unique<Programm>(bus, scheduler, clock, dialogs, scratch_.path() + u'/');
    programm->ProjektName = name;
    QDir().mkpath(programm->projectFolder());
    ProjectFileContext context;
    // The program folder is taken two levels above the project folder, as the settings file
    // expects.
    context.programFolder = QDir(folder.absoluteFilePath() + QStringLiteral("/../..")).canonicalPath() + u'/';
    context.projectName = name;
    const ProjectSettingsLoadResult loaded = LoadProjectSettingsFile(pro, context, programm->settings);
    return loaded.ok ? QString() : QStringLiteral("Projektdatei nicht lesbar: ") + loaded.error;
}

bool ProbeRahmen::Laufen(const std::function<bool()>& fertig, const std::function<QString()>& fristFehler)
{
    if (!fehler_.isEmpty()) {
        // Abbrechen was called before the loop existed. Running it now would wait for `fertig` or
        // a deadline that may never come.
        return false; // given up before the loop ran
    }
    bool geschafft = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop_, [&] {
        if (fertig()) {
            geschafft = true;
            loop_.quit();
        }
    });
    poll.start(5);
    QTimer frist;
    frist.setSingleShot(true);
    QObject::connect(&frist, &QTimer::timeout, &loop_, [&] { Abbrechen(fristFehler()); });
    // The deadline is scaled down by timeScale, e.g. 60000 ms at scale 10 gives 6000 ms. Both
    // max(1, …) guards keep a zero scale from dividing by zero and keep at least 1 ms.
    fristStart_ = [&frist, this] { frist.start(std::max(1, timeoutMs / std::max(1, timeScale))); };
    if (fristLaeuft_) {
        fristStart_();
    }
    loop_.exec();
    // Cleared because it captures `frist`, a local that dies with this call.
    fristStart_ = nullptr;
    return geschafft;
}

void ProbeRahmen::FristStarten()
{
    // fristLaeuft_ is never reset, so the flag lasts for the whole ProbeRahmen: in a second Laufen
    // call the deadline starts at once.
    if (!fristLaeuft_) {
        fristLaeuft_ = true;
        if (fristStart_) {
            fristStart_();
        }
    }
}

void ProbeRahmen::Abbrechen(const QString& fehler)
{
    // The first error wins. Later calls only quit the loop again.
    if (fehler_.isEmpty()) {
        fehler_ = fehler;
    }
    loop_.quit();
}

ProbeResult ProbeMit(const QString& projectFolder, int timeScale, int timeoutMs, const ProbeFunktion& funktion)
{
    ProbeResult result;
    ProbeRahmen rahmen(timeScale, timeoutMs);
    result.error = rahmen.ProjektLesen(projectFolder);
    if (result.error.isEmpty()) {
        funktion(rahmen, result);
    }
    return result;
}

ProbeResult Probe(const QString& projectFolder, int timeScale, int timeoutMs)
{
    return ProbeMit(projectFolder, timeScale, timeoutMs, [](ProbeRahmen& rahmen, ProbeResult& result) {
        const int typ = rahmen.programm->settings.ZentraleTyp;
        if (IstEcosTyp(typ)) {
            EcosProbeLaufen(rahmen, result);
        } else {
            result.error = QStringLiteral("Zentrale ") + ZentraleName(typ) + QStringLiteral(" wird noch nicht unterstützt");
        }
    });
}
