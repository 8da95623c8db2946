#pragma once

#include <QWidget>

#include <functional>

namespace morvane {

// A page whose contents are built just before it is first shown, however it comes to be shown
// (a tab clicked, a key, a program's switch): a window of many pages starts with only the page
// it opens on. Until then the page is empty and asks for no room.
class DeferredPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // What builds the contents; run once, by EnsureBuilt or the first showing.
    void SetBuilder(std::function<void()> build) { m_build = std::move(build); }
    void EnsureBuilt();

    void setVisible(bool visible) override;

private:
    std::function<void()> m_build;
    bool m_built = false;
};

} // namespace morvane
