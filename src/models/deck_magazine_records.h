#pragma once

#include "models/bound_artifact.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>

// The replies of the deck and magazine calls. Readers are tolerant: an absent key takes its
// default, a value of the wrong type fails with JsonReadError; numbers are cut to integers.

// The stored file of a saved (or reverted) deck.
struct DeckSaveResult {
    QString fileId;
    QString downloadUrl;
    QString fingerprint;
    QString fileName;

    [[nodiscard]] static DeckSaveResult fromJson(const nlohmann::ordered_json& json);
};

// The file a deck export made, to be downloaded by the caller.
struct DeckExportResult {
    QString downloadUrl;
    QString fileName;

    [[nodiscard]] static DeckExportResult fromJson(const nlohmann::ordered_json& json);
};

// One row of a deck's version history.
struct DeckVersion {
    QString artifactId;
    std::optional<QString> downloadUrl;
    std::optional<QString> fileName;
    // The epoch, as a local time, when absent or unreadable.
    Timestamp boundAt;

    [[nodiscard]] static DeckVersion fromJson(const nlohmann::ordered_json& json);
};

struct MagazinePaginationPage {
    qint64 index = 0;
    // "recto" or "verso".
    QString side = QStringLiteral("recto");
    QString master;
    QString ownerKind;
    std::optional<QString> ownerId;

    [[nodiscard]] static MagazinePaginationPage fromJson(const nlohmann::ordered_json& json);
};

struct MagazinePaginationStory {
    QString id;
    qint64 startPage = 0;
    qint64 endPage = 0;

    [[nodiscard]] static MagazinePaginationStory fromJson(const nlohmann::ordered_json& json);
};

struct MagazinePaginationSlot {
    QString id;
    qint64 page = 0;

    [[nodiscard]] static MagazinePaginationSlot fromJson(const nlohmann::ordered_json& json);
};

struct MagazinePaginationInventory {
    qint64 slotsTotal = 0;
    qint64 slotsFilled = 0;
    qint64 slotsUnfilled = 0;

    [[nodiscard]] static MagazinePaginationInventory fromJson(const nlohmann::ordered_json& json);
};

struct MagazinePaginationWarning {
    QString code;
    QString message;
    std::optional<QString> ownerId;

    [[nodiscard]] static MagazinePaginationWarning fromJson(const nlohmann::ordered_json& json);
};

// How an issue's content falls onto its pages.
struct MagazinePaginationMap {
    qint64 totalPages = 0;
    QList<MagazinePaginationPage> pages;
    QList<MagazinePaginationStory> stories;
    QList<MagazinePaginationSlot> slots;
    MagazinePaginationInventory inventory;
    QList<MagazinePaginationWarning> warnings;

    [[nodiscard]] static MagazinePaginationMap fromJson(const nlohmann::ordered_json& json);
};

// The reply to a magazine edit or re-theme. Both keys are required objects: without one the
// reading fails with "Magazine response missing boundArtifact/paginationMap.".
struct MagazineSaveResult {
    BoundArtifact boundArtifact;
    MagazinePaginationMap paginationMap;

    [[nodiscard]] static MagazineSaveResult fromJson(const nlohmann::ordered_json& json);
};

// A failure of the deck and magazine calls with the text the editors show.
class DeckMagazineError : public std::runtime_error {
public:
    explicit DeckMagazineError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A deck export answered 501: the service cannot make that format now.
class DeckExportUnavailableException final : public DeckMagazineError {
public:
    using DeckMagazineError::DeckMagazineError;
};

// A magazine PDF export failed, in any way.
class MagazineExportUnavailableException final : public DeckMagazineError {
public:
    using DeckMagazineError::DeckMagazineError;
};
