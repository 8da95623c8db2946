#pragma once

#include <QDialog>

#include <filesystem>

class QPlainTextEdit;

namespace morvane {

namespace view_form {
inline constexpr char kWindow[] = "ViewForm";
inline constexpr char kMemo[] = "Memo1";
} // namespace view_form

// The text view: the profile's user and autoexec documents as they would be saved now, read-only,
// in a fixed-width font so columns and blanks show as they stand in the files. Resizable; the text
// grows and shrinks with the window.
class TViewForm : public QDialog {
    Q_OBJECT

public:
    // The caption is read from the language file once, here.
    TViewForm(QWidget* parent, const std::filesystem::path& languageFile);

    // Shows `text` and returns when the user closes the window.
    void ShowText(const QString& text);
    QPlainTextEdit* Memo() const { return m_memo; }

private:
    void CentreOnScreen();

    QPlainTextEdit* m_memo = nullptr;
};

} // namespace morvane
