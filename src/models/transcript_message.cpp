#include "models/transcript_message.h"

TranscriptMessage TranscriptMessage::fromMessage(const Message& message)
{
    TranscriptMessage item;
    item.id = message.id();
    item.createdAt = message.createdAt().toQDateTime();
    item.content = message.content();
    item.metadata = message.metadata().value_or(JsonObject());
    item.message = message;
    return item;
}
