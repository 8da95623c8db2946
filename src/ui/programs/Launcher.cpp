/*
 * Turns a launch plan into a running program: the desktop opens the target, or a process starts
 * detached, or it starts under a watch object that sees whether it ends early. Both ways of
 * starting a process configure it through SetUp. A watch can end because the process finished or
 * because the timer fired; both roads lead to WatchTimeOver, which acts once and schedules the
 * watch's deletion.
 */
#include "ui/programs/Launcher.h"

#include "core/Error.h"
#include "core/i18n/Languages.h"
#include "core/platform/FileSystem.h"
#include "core/programs/StartWatch.h"
#include "ui/app/QtText.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace morvane {

namespace {

QString ToQPath(const std::filesystem::path& path) {
    return ToQString(PathToUtf8(path));
}

// The plan's program, arguments, working folder and environment on `process`.
void SetUp(QProcess& process, const LaunchPlan& plan) {
    process.setProgram(ToQPath(plan.program));
    QStringList arguments;
    for (const std::string& argument : plan.arguments)
        arguments << ToQString(argument);
    process.setArguments(arguments);
    // Without a folder of its own the program starts in Morvane's current folder.
    if (!plan.workingFolder.empty())
        process.setWorkingDirectory(ToQPath(plan.workingFolder));
    // The plan's variables are laid over the inherited ones: a name already set is replaced, the
    // rest passes through. Setting the plan's variables alone would strip the program of PATH and
    // the like.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : plan.environment)
        environment.insert(ToQString(name), ToQString(value));
    process.setProcessEnvironment(environment);
}

[[noreturn]] void RefuseStart(const LaunchPlan& plan, const std::filesystem::path& languageFile,
                              const QString& reason) {
    throw MorvaneError(LanguageMessage(languageFile, language::kStartRefused, {plan.subject, ToUtf8(reason)}));
}

} // namespace

LaunchContext CurrentLaunchContext(const Environment& environment, const std::filesystem::path& languageFile) {
    LaunchContext context;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    context.pathVariable = ToUtf8(system.value(QStringLiteral("PATH")));
    context.wineDebug = ToUtf8(system.value(QStringLiteral("WINEDEBUG")));
    context.environment = environment;
    context.languageFile = languageFile;
    return context;
}

void ExecuteLaunchPlan(const LaunchPlan& plan, const std::filesystem::path& languageFile) {
    if (plan.kind == LaunchPlan::Kind::OpenWithDesktop) {
        const QString target = ToQString(plan.target);
        // An existing path becomes a file URL as it stands; anything else is read as typed input,
        // so an address without a scheme still gets one.
        const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
        if (!QDesktopServices::openUrl(url))
            throw MorvaneError(LanguageMessage(languageFile, language::kStartNoHandler, {plan.subject}));
        return;
    }

    QProcess process;
    SetUp(process, plan);
    if (!process.startDetached())
        RefuseStart(plan, languageFile, process.errorString());
}

StartWatch* StartWatch::Start(const LaunchPlan& plan, const std::filesystem::path& languageFile,
                              std::chrono::milliseconds watchTime) {
    if (!plan.watched) {
        // This comes before the watch is made, so a refused start throws with nothing to free.
        ExecuteLaunchPlan(plan, languageFile);
        auto* watch = new StartWatch(plan, languageFile);
        // The zero delay ends the watch from the event loop, after the caller has the pointer and
        // can connect to its signals.
        QTimer::singleShot(0, watch, &StartWatch::WatchTimeOver);
        return watch;
    }
    auto* watch = new StartWatch(plan, languageFile);
    // The process gets no parent, unlike the error file: as a child it would be destroyed with the
    // watch, and destroying a running QProcess kills its program.
    watch->m_process = new QProcess;
    watch->m_errorFile = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/morvane-start-XXXXXX.log"), watch);
    QProcess& process = *watch->m_process;
    SetUp(process, plan);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // Opening creates the file and gives it its name. If that fails the watch goes on, with no
    // error output to judge.
    if (watch->m_errorFile->open())
        process.setStandardErrorFile(watch->m_errorFile->fileName());
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) {
        // The reason is copied first, because deleting the watch also deletes the process that
        // holds it.
        const QString reason = process.errorString();
        delete watch;
        RefuseStart(plan, languageFile, reason);
    }
    connect(&process, &QProcess::finished, watch, &StartWatch::ProcessFinished);
    QTimer::singleShot(watchTime, watch, &StartWatch::WatchTimeOver);
    return watch;
}

StartWatch::StartWatch(const LaunchPlan& plan, const std::filesystem::path& languageFile)
    : m_subject(plan.subject), m_languageFile(languageFile) {}

StartWatch::~StartWatch() {
    // A process that never started or has ended goes with the watch; a running one is let go.
    if (m_process != nullptr && m_process->state() == QProcess::NotRunning)
        delete m_process;
}

void StartWatch::ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    EarlyEnd end;
    end.exitCode = exitCode;
    end.crashed = exitStatus == QProcess::CrashExit;
    // Reading starts at the top of the file, so of a long output the first kMaxWatchedErrorBytes
    // count.
    m_errorFile->seek(0);
    end.errorOutput = m_errorFile->read(static_cast<qint64>(kMaxWatchedErrorBytes)).toStdString();
    const auto failure = JudgeEarlyEnd(end, m_subject, m_languageFile);
    if (failure)
        emit Failed(ToQString(*failure));
    WatchTimeOver();
}

void StartWatch::WatchTimeOver() {
    // The timer can still fire between a finished process and the deferred deletion; Ended must
    // not be emitted twice.
    if (m_over)
        return;
    m_over = true;
    if (m_process != nullptr) {
        disconnect(m_process, nullptr, this, nullptr);
        if (m_process->state() != QProcess::NotRunning) {
            // Let go for good: the process object lives on, unowned, so that neither this watch nor
            // Morvane's end stops the program; it is deleted only once the program ends.
            connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
            // With the pointer cleared the destructor cannot delete the process a second time.
            m_process = nullptr;
        }
    }
    emit Ended();
    // Deferred, because this may run inside the process's own finished signal, and the destructor
    // deletes that process.
    deleteLater();
}

} // namespace morvane
