#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class CopyableCodeBlock;
class QVBoxLayout;

// One numbered instruction of a setup walkthrough: the number in an accent-tinted circle with,
// unless it is the last step, a line down to the next step's circle; beside it the title, the
// optional location (monospace, accent), the description, the optional italic note and the
// optional code block. 16 of space below unless it is the last step.
class WalkthroughStep final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBadgeSize = 28;
    static constexpr double kBottomSpacing = 16;

    struct Content {
        int number = 1;
        QString title;
        std::optional<QString> location;
        QString description;
        std::optional<QString> note;
        // Owned by the step once passed.
        CopyableCodeBlock* codeBlock = nullptr;
        bool isLast = false;
    };

    explicit WalkthroughStep(const Content& content, QWidget* parent = nullptr);

    [[nodiscard]] int number() const { return m_number; }
    [[nodiscard]] bool isLast() const { return m_isLast; }
    [[nodiscard]] bool drawsConnector() const { return !m_isLast; }
    // The connector's span in the step's coordinates (empty for the last step).
    [[nodiscard]] QLineF connectorLine() const;
    // The texts shown in the right column, top to bottom.
    [[nodiscard]] QStringList shownTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    int m_number;
    bool m_isLast;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_right = nullptr;
};
