#pragma once

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class IndeterminateSpinner;
class TextActionButton;

// The row of a story project that a resolved interrupt created: its name and "Open studio".
// A tap reads the project (ResolvedInterruptNavigation::project) and opens its manuscript in the
// studio when it has one, else the projects page; while the project is being fetched an 11-pixel
// violet spinner stands in for the link and further taps are ignored.
class StudioOpenLink final : public QWidget {
    Q_OBJECT
public:
    StudioOpenLink(QString name, std::optional<QString> projectId, QWidget* parent = nullptr);

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const std::optional<QString>& projectId() const { return m_projectId; }
    [[nodiscard]] bool isOpening() const { return m_opening; }
    [[nodiscard]] TextActionButton* linkButton() const { return m_link; }

    // What a tap runs; ignored while opening.
    QCoro::Task<void> open();

private:
    void setOpening(bool opening);

    QString m_name;
    std::optional<QString> m_projectId;
    bool m_opening = false;
    TextActionButton* m_link = nullptr;
    IndeterminateSpinner* m_spinner = nullptr;
};
