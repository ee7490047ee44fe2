#pragma once

#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// One row of the reasoning timeline: the row's icon on a rail (a line runs down to the next row
// while there is one) and its content. A row made with `animate` fades in and rises from 0.3 of
// its height below its place over 180 ms (ease-out); otherwise it shows at once.
class TimelineRowShell final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 180;
    static constexpr double kRail = 20;

    // `iconName`: "thinking", "settings" or a step's own icon key. Takes ownership of `content`.
    TimelineRowShell(const QString& iconName, bool hasNext, bool animate, QWidget* content,
                     QWidget* parent = nullptr);

    [[nodiscard]] QWidget* content() const { return m_content; }
    // 0 to 1 along the entrance; 1 once it has played (or when not animated).
    [[nodiscard]] double entranceProgress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyProgress(double progress);

    QString m_iconName;
    bool m_hasNext;
    QWidget* m_content;
    QWidget* m_body = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_controller = nullptr;
    double m_progress = 1;
};
