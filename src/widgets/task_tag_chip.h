#pragma once

#include "theme/ui/decorated_tap_surface.h"

#include <QStringList>
#include <QWidget>

class StyledTextLabel;

// One task tag: a dot and the tag on the tag's colour (DataColours::taskTag) at 0.16 with a 1
// border at 0.32, radius 6. Takes no input.
class TaskTagChip final : public DecoratedTapSurface {
    Q_OBJECT
public:
    explicit TaskTagChip(QString tag, QWidget* parent = nullptr);

    [[nodiscard]] const QString& tag() const { return m_tag; }
    [[nodiscard]] QColor tagColor() const;

private:
    QString m_tag;
};

// The first `maxVisible` tags as chips in a wrapping row (gaps of 4), then "+<n>" for the ones
// left out. No tags: no size at all.
class TaskTagChipRow final : public QWidget {
    Q_OBJECT
public:
    TaskTagChipRow(QStringList tags, int maxVisible, QWidget* parent = nullptr);

    [[nodiscard]] QStringList shownTags() const;
    // Empty when every tag is shown.
    [[nodiscard]] QString overflowText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    QList<TaskTagChip*> m_chips;
    StyledTextLabel* m_overflow = nullptr;
};
