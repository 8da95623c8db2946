#include "ui/programs/Launcher.h"

#include "core/Error.h"
#include "core/platform/FileSystem.h"
#include "ui/app/QtText.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace morvane {

namespace {

QString ToQPath(const std::filesystem::path& path) {
    return ToQString(PathToUtf8(path));
}

} // namespace

LaunchContext CurrentLaunchContext(const Environment& environment) {
    LaunchContext context;
    context.pathVariable = ToUtf8(QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH")));
    context.environment = environment;
    return context;
}

void ExecuteLaunchPlan(const LaunchPlan& plan) {
    if (plan.kind == LaunchPlan::Kind::OpenWithDesktop) {
        const QString target = ToQString(plan.target);
        const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
        if (!QDesktopServices::openUrl(url))
            throw MorvaneError(FormatMessage("Cannot open \"%s\": no program takes it.", {plan.subject}));
        return;
    }

    QProcess process;
    process.setProgram(ToQPath(plan.program));
    QStringList arguments;
    for (const std::string& argument : plan.arguments)
        arguments << ToQString(argument);
    process.setArguments(arguments);
    if (!plan.workingFolder.empty())
        process.setWorkingDirectory(ToQPath(plan.workingFolder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : plan.environment)
        environment.insert(ToQString(name), ToQString(value));
    process.setProcessEnvironment(environment);
    if (!process.startDetached())
        throw MorvaneError(FormatMessage("Cannot start \"%s\": %s", {plan.subject, ToUtf8(process.errorString())}));
}

} // namespace morvane
