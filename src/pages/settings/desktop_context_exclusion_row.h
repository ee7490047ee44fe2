#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class TextActionButton;

// One entry of an off-limits or watch list: its label, and at the right a small remove button
// that runs `onRemove` at once (no confirmation).
class DesktopContextExclusionRow final : public QWidget {
    Q_OBJECT
public:
    DesktopContextExclusionRow(const QString& label, std::function<void()> onRemove,
                               QWidget* parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] TextActionButton* removeButton() const { return m_remove; }

private:
    QString m_label;
    TextActionButton* m_remove = nullptr;
};
