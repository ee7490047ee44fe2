#pragma once

#include <QString>
#include <QWidget>

// A fixed off-limits entry that cannot be removed: a small lock and the text, both muted.
class DesktopContextLockedExclusionRow final : public QWidget {
    Q_OBJECT
public:
    explicit DesktopContextLockedExclusionRow(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }

private:
    QString m_text;
};
