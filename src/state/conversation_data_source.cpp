#include "state/conversation_data_source.h"

#include <algorithm>

ConversationDataSource::~ConversationDataSource() = default;

QList<TranscriptEntry> interleaveTranscript(const ConversationMessageList& messages,
                                            const QList<HitlInterruptCell>& cells)
{
    QList<TranscriptEntry> entries;
    const int count = messages.size();
    entries.reserve(count + cells.size());
    if (cells.isEmpty()) {
        // Messages alone keep their order: the transcript of a chat is never re-sorted, and no
        // time needs reading.
        for (int i = 0; i < count; ++i) {
            entries.append(TranscriptEntry{QDateTime(), i, i, -1});
        }
        return entries;
    }
    for (int i = 0; i < count; ++i) {
        entries.append(TranscriptEntry{messages.createdAtAt(i), i, i, -1});
    }
    for (int j = 0; j < int(cells.size()); ++j) {
        entries.append(TranscriptEntry{cells.at(j).createdAt, count + j, -1, j});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TranscriptEntry& a, const TranscriptEntry& b) {
                         if (a.time != b.time) {
                             return a.time < b.time;
                         }
                         return a.sequence < b.sequence;
                     });
    return entries;
}
