#pragma once

#include <QList>
#include <QString>

// A named use of a deck (a carousel post, a printed page) that fixes its page shape.
// Immutable.
class PlacementPreset final {
public:
    PlacementPreset(QString id, QString label, QString aspectRatio)
        : m_id(std::move(id))
        , m_label(std::move(label))
        , m_aspectRatio(std::move(aspectRatio))
    {
    }

    // What the preset picker offers, in its order.
    [[nodiscard]] static const QList<PlacementPreset>& all();

    // The value written as "placementPreset": "linkedin-carousel", ...
    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& label() const { return m_label; }
    // The wire string of its PresentationAspectRatio.
    [[nodiscard]] const QString& aspectRatio() const { return m_aspectRatio; }

private:
    QString m_id;
    QString m_label;
    QString m_aspectRatio;
};
