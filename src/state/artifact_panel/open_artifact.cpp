#include "state/artifact_panel/open_artifact.h"

#include "state/artifact_panel/editable_artifact.h"

void OpenArtifact::setArtifact(std::shared_ptr<Artifact> value)
{
    artifact = std::move(value);
    buffer = std::dynamic_pointer_cast<EditableArtifact>(artifact);
}

void OpenArtifact::setSource(ArtifactSource value)
{
    source = std::move(value);
    const auto* address = std::get_if<UrlSource>(&source);
    url = address ? address->url : QString();
}

std::optional<QString> OpenArtifact::saveUrl() const
{
    const auto* address = std::get_if<UrlSource>(&source);
    return address ? address->saveUrl : std::nullopt;
}

bool OpenArtifact::canSaveToSource() const
{
    return buffer && saveUrl().has_value();
}
