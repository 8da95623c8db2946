#include "ui/widgets/DeferredPage.h"

namespace morvane {

void DeferredPage::EnsureBuilt() {
    if (m_built || !m_build)
        return;
    m_built = true; // before building: a builder that shows the page must not build it twice
    const std::function<void()> build = std::move(m_build);
    m_build = nullptr;
    build();
}

void DeferredPage::setVisible(bool visible) {
    // Built while still hidden, the contents appear with the page in one paint.
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

} // namespace morvane
