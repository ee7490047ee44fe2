#pragma once

#include <QObject>

// Edit or preview of a markdown document, one value per panel: the header's toggle writes it,
// the markdown view follows it.
enum class ArtifactViewMode { edit, preview };

class ArtifactViewModeController final : public QObject {
    Q_OBJECT
public:
    explicit ArtifactViewModeController(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    [[nodiscard]] ArtifactViewMode value() const { return m_value; }
    // Emits changed() only when the value differs.
    void setValue(ArtifactViewMode value)
    {
        if (value != m_value) {
            m_value = value;
            Q_EMIT changed(value);
        }
    }

Q_SIGNALS:
    void changed(ArtifactViewMode value);

private:
    ArtifactViewMode m_value = ArtifactViewMode::preview;
};
