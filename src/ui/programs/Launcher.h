#pragma once

#include "core/platform/WinePrefixes.h"
#include "core/programs/LaunchPlan.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <chrono>
#include <filesystem>

class QTemporaryFile;

namespace morvane {

// The launch context of this process: its PATH, and where to look for prefixes and libraries;
// refusals are worded in `languageFile`.
LaunchContext CurrentLaunchContext(const Environment& environment, const std::filesystem::path& languageFile);

// Carries out a plan decided by the core: the program runs detached, with its arguments as a list
// and never through a shell. Throws MorvaneError with the system's reason when it cannot start.
void ExecuteLaunchPlan(const LaunchPlan& plan, const std::filesystem::path& languageFile);

// A start watched for its first moments, when its plan says so (a plan that is not watched starts
// detached, and its watch ends at once): the program's standard error goes to a temporary file
// (never a pipe, which would break the program once Morvane ends), and when the program ends within
// `watchTime` the core's verdict (JudgeEarlyEnd) decides whether it failed. A program still
// running then is let go: it is never waited for, and it outlives Morvane.
class StartWatch : public QObject {
    Q_OBJECT

public:
    // Starts the plan; throws MorvaneError when the system cannot start it at all. The watch
    // deletes itself once it has ended.
    static StartWatch* Start(const LaunchPlan& plan, const std::filesystem::path& languageFile,
                             std::chrono::milliseconds watchTime);
    ~StartWatch() override;

signals:
    // The start failed: the message for the error box.
    void Failed(const QString& message);
    // The watch is over, whether the program failed, ended well or still runs.
    void Ended();

private:
    StartWatch(const LaunchPlan& plan, const std::filesystem::path& languageFile);
    void ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void WatchTimeOver();

    std::string m_subject;
    std::filesystem::path m_languageFile;
    QProcess* m_process = nullptr;         // the watched program; none for a start that is not watched
    QTemporaryFile* m_errorFile = nullptr; // its standard error
    bool m_over = false;
};

} // namespace morvane
