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

    [[nodiscard]] QString kind() const override { return QStringLiteral("video"); }
    [[nodiscard]] DocumentFormat format() const override { return DocumentFormat::video; }

    [[nodiscard]] double speed() const { return m_speed; }
    // A different factor is an edit: the artifact turns dirty and notifies.
    void setSpeed(double factor);
    [[nodiscard]] bool isCropping() const { return m_cropping; }
    // Enters or leaves crop mode; notifies when it changes. Not an edit by itself.
    void setCropping(bool cropping);
    // Drops every edit: leaves crop mode and restores the identity edit; notifies. The dirty
    // flag is left to the caller (markClean).
    void resetAll();
    // Builds the edited video when none is built. Nothing can be built yet: fails with "The
    // video couldn't be built, so there's nothing to save yet.".
    void flush() override;
    // The built video; fails with "Video has not been built yet — call flush() before
    // serialize()." while none is built.
    [[nodiscard]] QByteArray serialize() const override;
    // A hash of the edits ("video:" + the hash); the built bytes do not count.
    [[nodiscard]] QString fingerprint() const override;

private:
    double m_speed = 1.0;
    bool m_cropping = false;
};
