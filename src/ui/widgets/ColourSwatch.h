#pragma once

#include <QColor>
#include <QFrame>

namespace morvane {

// A label painted in a colour; a click asks for a new colour.
class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(const QString& name, QWidget* parent = nullptr);
    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_colour;
};

// The platform's colour dialog, opened on a preset colour, with a test hook: a prepared answer
// is returned instead (an invalid colour stands for Cancel).
class ColourDialog {
public:
    static QColor GetColour(const QColor& initial, QWidget* parent);
    static void SetNextColour(const QColor& colour);

private:
    static bool s_hasNext;
    static QColor s_next;
};

} // namespace morvane
