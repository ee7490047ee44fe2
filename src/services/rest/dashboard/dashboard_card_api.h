#pragma once

#include <QString>

#include <qcorotask.h>

// The home dashboard's requests about one card, on the API host through the shared client: a
// card's resync and the audio address of a digest row. Holds nothing; UI thread only.
class DashboardCardApi final {
public:
    // POST "/dashboard/widgets/<shape id>/resync" without a body (the id percent-encoded); the
    // answer is not read. Throws the client's DioException on failure.
    [[nodiscard]] QCoro::Task<void> resync(QString shapeId) const;

    // POST "/digest/<item id>/audio" without a body (the id percent-encoded): the text at "data"
    // then "audioUrl" of the answer, empty when there is none. Throws the client's DioException on
    // failure.
    [[nodiscard]] QCoro::Task<QString> digestAudioUrl(QString itemId) const;
};
