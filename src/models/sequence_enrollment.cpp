#include "models/sequence_enrollment.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<const char16_t*, EnrollmentStatus>, 6> kEnrollmentWire{{
    {u"ACTIVE", EnrollmentStatus::active},
    {u"WAITING", EnrollmentStatus::waiting},
    {u"PAUSED", EnrollmentStatus::paused},
    {u"REPLIED", EnrollmentStatus::replied},
    {u"COMPLETED", EnrollmentStatus::completed},
    {u"STOPPED", EnrollmentStatus::stopped},
}};

} // namespace

EnrollmentStatus EnrollmentStatusX::fromWire(const std::optional<QString>& text)
{
    const QString upper = text.value_or(QString()).toUpper();
    for (const auto& [wire, status] : kEnrollmentWire) {
        if (upper == QStringView(wire)) {
            return status;
        }
    }
    return EnrollmentStatus::unknown;
}

QString enrollmentStatusName(EnrollmentStatus status)
{
    switch (status) {
    case EnrollmentStatus::active:
        return QStringLiteral("EnrollmentStatus.active");
    case EnrollmentStatus::waiting:
        return QStringLiteral("EnrollmentStatus.waiting");
    case EnrollmentStatus::paused:
        return QStringLiteral("EnrollmentStatus.paused");
    case EnrollmentStatus::replied:
        return QStringLiteral("EnrollmentStatus.replied");
    case EnrollmentStatus::completed:
        return QStringLiteral("EnrollmentStatus.completed");
    case EnrollmentStatus::stopped:
        return QStringLiteral("EnrollmentStatus.stopped");
    case EnrollmentStatus::unknown:
        break;
    }
    return QStringLiteral("EnrollmentStatus.unknown");
}

SequenceEnrollment SequenceEnrollment::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)anyAsText(json, "contactId");
    std::optional<QString> name;
    std::optional<QString> email;
    if (const Json* contact = lenientObject(json, "contact")) {
        readNested("contact", [&] {
            name = optionalText(*contact, "name");
            email = optionalText(*contact, "email");
        });
    }
    return SequenceEnrollment({
        .id = anyAsText(json, "id").value_or(QString()),
        .status = EnrollmentStatusX::fromWire(optionalText(json, "status")),
        .currentStep = JsonRead::truncatedNumber(json, "currentStep").value_or(0),
        .contactName = name,
        .contactEmail = email,
        .stage = optionalText(json, "stage"),
        .nextFireAt = lenientTime(json, "nextFireAt"),
        .lastTouchAt = lenientTime(json, "lastTouchAt"),
    });
}

QString SequenceEnrollment::displayContact() const
{
    for (const auto* text : {&m_f.contactName, &m_f.contactEmail}) {
        if (*text) {
            const QString trimmed = (*text)->trimmed();
            if (!trimmed.isEmpty()) {
                return trimmed;
            }
        }
    }
    return QStringLiteral("Unnamed contact");
}
