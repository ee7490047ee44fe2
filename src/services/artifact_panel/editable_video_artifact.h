#pragma once

#include "services/artifact_panel/editable_artifact.h"

#include <QByteArray>

// A video open for editing in the panel. For now it holds the edits that the editors share
// (the preview speed and crop mode); the staged copy, the encoder build and the music tracks
// arrive with the video tooling, and until then there are no built bytes to save.
class EditableVideoArtifact final : public EditableArtifact {
    Q_OBJECT
public:
    explicit EditableVideoArtifact(QObject* parent = nullptr);

    [[nodiscard]] double speed() const { return m_speed; }
    // A different factor is an edit: the artifact turns dirty and notifies.
    void setSpeed(double factor);
    [[nodiscard]] bool isCropping() const { return m_cropping; }
    // Enters or leaves crop mode; notifies when it changes. Not an edit by itself.
    void setCropping(bool cropping);
    // Drops every edit: leaves crop mode and restores the identity edit; notifies. The dirty
    // flag is left to the caller (markClean).
    void resetAll();
    // The built video; empty while nothing was built.
    [[nodiscard]] QByteArray serialize() const override;

private:
    double m_speed = 1.0;
    bool m_cropping = false;
};
