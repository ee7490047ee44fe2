#pragma once

#include "theme/ui/elegant/elegant_pressable.h"

#include <QString>

class StyledTextLabel;

// A checkbox with its text; a tap anywhere on the row (or Space / Enter with focus) toggles it.
class DesktopContextCheckRow final : public ElegantPressable {
    Q_OBJECT
public:
    static constexpr double kBox = 18;
    static constexpr double kGap = 10;

    explicit DesktopContextCheckRow(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledTextLabel* m_label = nullptr;
    bool m_checked = false;
};
