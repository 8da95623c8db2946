#pragma once

#include <QDialog>
#include <QRegion>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPropertyAnimation;

namespace morvane {

// Object names of the About window's widgets: what tests know them by.
namespace about_form {
inline constexpr char kPicture[] = "Image1";
inline constexpr char kClickArea[] = "Label1";
inline constexpr char kVersionLabel[] = "Label2";
inline constexpr char kFixedTextLabel[] = "Label3";
inline constexpr char kCreditLabel[] = "Label4";
inline constexpr char kFadeIn[] = "FadeIn";
inline constexpr char kFadeOut[] = "FadeOut";
} // namespace about_form

inline constexpr int kFadeMilliseconds = 500;
// How long the splash stays at full strength, between its fade-in and its fade-out.
inline constexpr int kSplashMilliseconds = 1500;

// What the window system does with a window beyond drawing it.
struct WindowEffects {
    bool fade = false; // it honours a window's opacity
};

// Fades work where the platform has window opacity (X11, Windows). A Wayland compositor does not
// let a program change it, and an X server without a compositor shows the window at once anyway.
WindowEffects DetectWindowEffects();

// Runs the event loop for `milliseconds` without handling the user's input.
void WaitWithoutUserInput(int milliseconds);

// Morvane's picture cut to its outline, its version and, for a translation, the translator's
// credit. It serves as the splash at start-up and as the About window, which a click anywhere
// closes once start-up has enabled that. It fades in and out where the platform can; where it
// cannot shape a window it shows the picture on its dark blue rectangle.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    TAboutForm(QWidget* parent, const std::filesystem::path& languageFile,
               WindowEffects effects = DetectWindowEffects());

    // The version line, "v" and the version.
    void SetVersion(const std::string& appVersion);
    // Shows the window without modality, waits (`wait` gets the milliseconds: the fade-in and the
    // splash time, then the fade-out) and closes it. Clicks do nothing from then until EnableClickToClose.
    void RunSplash(const std::function<void(int milliseconds)>& wait);
    void EnableClickToClose();
    // The outline given to the window; nothing when the picture has no pixel of another colour.
    const std::optional<QRegion>& Outline() const { return m_outline; }
    const WindowEffects& Effects() const { return m_effects; }

    void setVisible(bool visible) override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const std::filesystem::path& languageFile);
    void FormShow();
    void FinishClosing();
    void ShowFadeStep();
    // The credit line whole: as wide as the outline lets it be, in smaller type where needed.
    void FitCreditLine();

    WindowEffects m_effects;
    std::optional<QRegion> m_outline;
    QLabel* m_picture = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_fixedTextLabel = nullptr;
    QLabel* m_creditLabel = nullptr;
    QLabel* m_clickArea = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    int m_closingResult = 0;
};

// The start-up's splash, when [Main] ShowSplashScreen is on: `aboutForm` gives the About window
// (made only then), shown for the splash time; afterwards clicks close it.
void RunStartupSplash(const std::function<TAboutForm&()>& aboutForm, const std::filesystem::path& iniPath,
                      const std::function<void(int milliseconds)>& wait);

} // namespace morvane
