#pragma once

#include "models/input_stream_kind.h"
#include "models/input_stream_provider.h"
#include "models/input_stream_webhook_mode.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Whether a stream proposal adds a stream or changes the one named by
// InputStreamSpec::updatesStreamId.
enum class InputStreamProposalDisposition { create, update };

// Case-insensitive "update" gives update; everything else, absent included, create.
[[nodiscard]] InputStreamProposalDisposition
inputStreamProposalDispositionFromWire(const std::optional<QString>& text);
// "InputStreamProposalDisposition.create" and so on.
[[nodiscard]] QString enumText(InputStreamProposalDisposition disposition);

// A new or changed input stream as the agent proposes it and the confirming card sends it
// back, edited. Immutable.
class InputStreamSpec final {
public:
    struct Fields {
        QString name = {};
        InputStreamProvider provider = InputStreamProvider::webhookGeneric;
        // The account, feed or address within the provider.
        QString source = {};
        InputStreamKind kind = InputStreamKind::poll;
        std::optional<qint64> cadenceMinutes = {};
        std::optional<InputStreamWebhookMode> webhookMode = {};
        std::optional<qint64> aggregationWindowMinutes = {};
        // The subject the stream is about.
        std::optional<QString> subjectId = {};
        QStringList tags = {};
        std::optional<QString> updatesStreamId = {};
    };

    // The fields copyWith may replace; a field left absent keeps its value.
    struct Changes {
        std::optional<QString> name = {};
        std::optional<QString> source = {};
        std::optional<qint64> cadenceMinutes = {};
    };

    InputStreamSpec() = default;
    explicit InputStreamSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a "provider", "kind", "webhookMode", "subjectId" or "updatesStreamId" that is not
    // text, on minutes that are not a number (text such as "60" included) or do not fit a whole
    // number, and on "tags" that is not a list. Unknown enumeration texts take their defaults.
    [[nodiscard]] static InputStreamSpec fromJson(const nlohmann::ordered_json& json);
    // Optional keys are left out when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] InputStreamSpec copyWith(const Changes& changes) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] InputStreamProvider provider() const { return m_f.provider; }
    [[nodiscard]] const QString& source() const { return m_f.source; }
    [[nodiscard]] InputStreamKind kind() const { return m_f.kind; }
    [[nodiscard]] std::optional<qint64> cadenceMinutes() const { return m_f.cadenceMinutes; }
    [[nodiscard]] std::optional<InputStreamWebhookMode> webhookMode() const
    {
        return m_f.webhookMode;
    }
    [[nodiscard]] std::optional<qint64> aggregationWindowMinutes() const
    {
        return m_f.aggregationWindowMinutes;
    }
    [[nodiscard]] const std::optional<QString>& subjectId() const { return m_f.subjectId; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] const std::optional<QString>& updatesStreamId() const
    {
        return m_f.updatesStreamId;
    }

private:
    Fields m_f;
};
