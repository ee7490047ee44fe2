#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The payload of a "document-proposal-v1" interrupt: the brief and the writing settings of a
// document. The card sends it back whole, as edited. Immutable.
class DocumentProposalPayloadV1 final {
public:
    struct Fields {
        QString proposalId = {};
        // What the document is to say.
        QString brief = {};
        QString title = QStringLiteral("Untitled");
        QString documentKind = QStringLiteral("document");
        QString quality = QStringLiteral("good");
        // The tone of the writing: the JSON key "register", a C++ keyword.
        QString writingRegister = QStringLiteral("straightforward");
        // The target length in words.
        qint64 targetWords = 900;
    };

    // The settings the card lets the user change; each one given replaces its field.
    struct Changes {
        std::optional<QString> title = {};
        std::optional<QString> quality = {};
        std::optional<QString> writingRegister = {};
        std::optional<qint64> targetWords = {};
    };

    explicit DocumentProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "brief". A non-blank title is trimmed, a blank one gives "Untitled";
    // "targetWords" is rounded and takes its default for anything but a number. A non-text
    // text field is a type error.
    [[nodiscard]] static std::optional<DocumentProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);
    // All seven keys in declaration order, always.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Proposal id, brief and document kind stay.
    [[nodiscard]] DocumentProposalPayloadV1 copyWith(const Changes& changes) const;

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] const QString& brief() const { return m_f.brief; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& documentKind() const { return m_f.documentKind; }
    [[nodiscard]] const QString& quality() const { return m_f.quality; }
    [[nodiscard]] const QString& writingRegister() const { return m_f.writingRegister; }
    [[nodiscard]] qint64 targetWords() const { return m_f.targetWords; }

private:
    Fields m_f;
};
