#pragma once

#include <QString>
#include <QWidget>

#include <optional>

enum class SurfaceVerdictStatus { passed, failed };

// The result of checking one surface after connecting: a success mark in the accent or an
// alert mark in the error red, the label and, when given, the message; 12 of space below.
class SurfaceVerdictRow final : public QWidget {
    Q_OBJECT
public:
    SurfaceVerdictRow(const QString& label, SurfaceVerdictStatus status,
                      std::optional<QString> message = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] SurfaceVerdictStatus status() const { return m_status; }
    [[nodiscard]] QColor iconColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    SurfaceVerdictStatus m_status;
};
