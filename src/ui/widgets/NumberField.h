#pragma once

#include <QLineEdit>
#include <QWidget>

class QToolButton;

namespace morvane {

// The arrows beside a number field: up and down buttons that step the field's number within
// their own range, without wrapping.
class UpDownButtons : public QWidget {
    Q_OBJECT

public:
    explicit UpDownButtons(QWidget* parent = nullptr);
    QToolButton* Up() const { return m_up; }
    QToolButton* Down() const { return m_down; }

signals:
    void stepped(int direction);

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

// A text field for whole numbers with its arrows: the field keeps whatever digits the user
// typed; the arrows and the Up and Down keys step from the number it shows.
class NumberField : public QWidget {
    Q_OBJECT

public:
    NumberField(const QString& fieldName, const QString& arrowsName, int minimum, int maximum, int step,
                QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    UpDownButtons* Arrows() const { return m_arrows; }
    // Steps the number shown by the step, then holds it within the arrows' range.
    void StepBy(int direction);

signals:
    // The arrows or keys produced a new number, already written into the field.
    void stepped(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    UpDownButtons* m_arrows;
    int m_minimum;
    int m_maximum;
    int m_step;
};

} // namespace morvane
