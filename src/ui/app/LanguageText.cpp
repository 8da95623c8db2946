/*
 * Converts the core's UTF-8 texts to QString, and installs Qt's own translation from the first
 * folder whose file is found and loads.
 */
#include "ui/app/LanguageText.h"

#include "core/i18n/Languages.h"
#include "core/platform/FileSystem.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace morvane {

QString LanguageText(const LanguageTexts& texts, const LanguageKey& key) {
    return QString::fromStdString(texts.Text(key));
}

QString MessageText(const std::filesystem::path& languageFile, const LanguageKey& key) {
    return QString::fromStdString(ReadLanguageText(languageFile, key));
}

void InstallQtTranslations(QObject* owner, const std::filesystem::path& appDir, const LanguageTexts& texts) {
    // The order matters: a translation in the program's own folder wins over the one installed
    // with Qt.
    const std::filesystem::path folders[] = {
        appDir / "translations",
        PathFromUtf8(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()),
    };
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = FindQtTranslation(texts, folder, "qtbase");
        if (file.empty())
            continue;
        auto* translator = new QTranslator(owner);
        if (translator->load(QString::fromStdString(PathToUtf8(file)))) {
            QCoreApplication::installTranslator(translator);
            return;
        }
        // Dropped now rather than kept until the owner goes; the loop then tries the next folder.
        delete translator;
    }
}

} // namespace morvane
