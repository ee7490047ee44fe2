#pragma once

#include "widgets/media_module.h"

#include <QObject>

// The entry of the media module: the one object the program reaches Qt Multimedia through.
class MediaModulePlugin final : public QObject, public MediaFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_MEDIA_FACTORY_IID)
    Q_INTERFACES(MediaFactory)
public:
    explicit MediaModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] std::unique_ptr<VoiceNoteRecorder> createVoiceNoteRecorder() override;
    [[nodiscard]] std::unique_ptr<MediaPreviewPlayer>
    createPreviewPlayer(MediaPreviewPlayer::Kind kind, const QString& source) override;
    [[nodiscard]] std::unique_ptr<PcmRecorder> createPcmRecorder() override;
    [[nodiscard]] std::unique_ptr<AudioFilePlayer> createAudioFilePlayer() override;
};
